# Cooks the SVG art under Resources/Textures into PNGs at twice the design size.
# The SVG files stay the source; the game loads the PNGs from
# ${HOLDLINE_COOKED_DIR}/Textures/<same relative path>.png.

find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert)
if(NOT RSVG_CONVERT_EXECUTABLE)
  message(FATAL_ERROR
    "rsvg-convert not found: it turns the SVG art into PNGs. "
    "Install it with: apt-get install librsvg2-bin")
endif()

set(HOLDLINE_TEXTURES_SOURCE_DIR "${HOLDLINE_RESOURCES_DIR}/Textures")
set(HOLDLINE_TEXTURES_COOKED_DIR "${HOLDLINE_COOKED_DIR}/Textures")

file(GLOB_RECURSE HOLDLINE_SVG_SOURCES CONFIGURE_DEPENDS
  "${HOLDLINE_TEXTURES_SOURCE_DIR}/*.svg")

set(HOLDLINE_COOKED_TEXTURES "")
foreach(svg IN LISTS HOLDLINE_SVG_SOURCES)
  file(RELATIVE_PATH rel "${HOLDLINE_TEXTURES_SOURCE_DIR}" "${svg}")
  string(REGEX REPLACE "\\.svg$" ".png" rel_png "${rel}")
  set(png "${HOLDLINE_TEXTURES_COOKED_DIR}/${rel_png}")
  get_filename_component(png_dir "${png}" DIRECTORY)
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${png_dir}"
    COMMAND "${RSVG_CONVERT_EXECUTABLE}" -z 2 -o "${png}" "${svg}"
    DEPENDS "${svg}"
    COMMENT "Cooking Textures/${rel}"
    VERBATIM)
  list(APPEND HOLDLINE_COOKED_TEXTURES "${png}")
endforeach()

add_custom_target(holdline_assets ALL DEPENDS ${HOLDLINE_COOKED_TEXTURES})

# Every program that draws needs the cooked art, whichever target is built.
foreach(drawing_target holdline holdline-sim)
  if(TARGET ${drawing_target})
    add_dependencies(${drawing_target} holdline_assets)
  endif()
endforeach()
