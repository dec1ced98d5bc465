# Cooks the SVG art under Resources/Textures into PNGs at the sizes it is drawn at: once per
# design pixel (${HOLDLINE_COOKED_DIR}/1x/Textures/<path>.png, for canvas scales up to 1) and at
# twice it (${HOLDLINE_COOKED_DIR}/Textures/<path>.png, for larger windows). The SVG files stay the
# source; each PNG is remade only when its SVG changes.

find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert)
if(NOT RSVG_CONVERT_EXECUTABLE)
  message(FATAL_ERROR
    "rsvg-convert not found: it turns the SVG art into PNGs. "
    "Install it with: apt-get install librsvg2-bin")
endif()

set(HOLDLINE_TEXTURES_SOURCE_DIR "${HOLDLINE_RESOURCES_DIR}/Textures")

file(GLOB_RECURSE HOLDLINE_SVG_SOURCES CONFIGURE_DEPENDS
  "${HOLDLINE_TEXTURES_SOURCE_DIR}/*.svg")

set(HOLDLINE_COOKED_TEXTURES "")
foreach(svg IN LISTS HOLDLINE_SVG_SOURCES)
  file(RELATIVE_PATH rel "${HOLDLINE_TEXTURES_SOURCE_DIR}" "${svg}")
  string(REGEX REPLACE "\\.svg$" ".png" rel_png "${rel}")
  foreach(zoom 1 2)
    if(zoom EQUAL 1)
      set(png "${HOLDLINE_COOKED_DIR}/1x/Textures/${rel_png}")
    else()
      set(png "${HOLDLINE_COOKED_DIR}/Textures/${rel_png}")
    endif()
    get_filename_component(png_dir "${png}" DIRECTORY)
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}"
      COMMAND "${RSVG_CONVERT_EXECUTABLE}" -z ${zoom} -o "${png}" "${svg}"
      DEPENDS "${svg}"
      COMMENT "Cooking Textures/${rel} at ${zoom}x"
      VERBATIM)
    list(APPEND HOLDLINE_COOKED_TEXTURES "${png}")
  endforeach()
endforeach()

add_custom_target(holdline_assets ALL DEPENDS ${HOLDLINE_COOKED_TEXTURES})

# Every program that draws needs the cooked art, whichever target is built.
foreach(drawing_target holdline holdline-sim)
  if(TARGET ${drawing_target})
    add_dependencies(${drawing_target} holdline_assets)
  endif()
endforeach()
