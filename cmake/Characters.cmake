# Draws the battle's characters from the parametric rig in tools/rig into SVG frames under
# ${CMAKE_BINARY_DIR}/generated/Textures/Characters, then packs each character into an atlas with
# a JSON index and cooks the atlas like the hand-drawn art (1x and 2x PNGs under
# ${HOLDLINE_COOKED_DIR}); the game draws every frame from its atlas. The step runs only when a rig
# source changes; inside it, only atlases with a changed frame are cooked again.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(HOLDLINE_RIG_DIR "${CMAKE_SOURCE_DIR}/tools/rig")
set(HOLDLINE_CHARACTERS_SVG_DIR "${CMAKE_BINARY_DIR}/generated/Textures/Characters")
set(HOLDLINE_CHARACTERS_STAMP "${CMAKE_BINARY_DIR}/generated/characters.stamp")

file(GLOB HOLDLINE_RIG_SOURCES CONFIGURE_DEPENDS "${HOLDLINE_RIG_DIR}/*.py")

add_custom_command(
  OUTPUT "${HOLDLINE_CHARACTERS_STAMP}"
  COMMAND "${Python3_EXECUTABLE}" -B "${HOLDLINE_RIG_DIR}/generate.py" "${HOLDLINE_CHARACTERS_SVG_DIR}"
  COMMAND "${Python3_EXECUTABLE}" -B "${HOLDLINE_RIG_DIR}/cook.py" "${HOLDLINE_CHARACTERS_SVG_DIR}"
          "${HOLDLINE_COOKED_DIR}" "${RSVG_CONVERT_EXECUTABLE}"
  COMMAND ${CMAKE_COMMAND} -E touch "${HOLDLINE_CHARACTERS_STAMP}"
  DEPENDS ${HOLDLINE_RIG_SOURCES}
  COMMENT "Drawing and cooking the character frames"
  VERBATIM)

add_custom_target(holdline_characters DEPENDS "${HOLDLINE_CHARACTERS_STAMP}")
add_dependencies(holdline_assets holdline_characters)

if(HOLDLINE_BUILD_TESTS)
  add_test(NAME Rig.GeneratorDrawsEveryFrameTheGameLooksUp
    COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v rig_test
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")
  set_tests_properties(Rig.GeneratorDrawsEveryFrameTheGameLooksUp PROPERTIES
    ENVIRONMENT "HOLDLINE_RIG_DIR=${HOLDLINE_RIG_DIR};RSVG_CONVERT=${RSVG_CONVERT_EXECUTABLE}")
endif()

# A picture of all characters, a few frames each, for reviewing the art (not part of ALL).
add_custom_target(holdline_contact_sheet
  COMMAND "${Python3_EXECUTABLE}" -B "${HOLDLINE_RIG_DIR}/contact.py"
          "${CMAKE_BINARY_DIR}/generated/contact_sheet.png" "${RSVG_CONVERT_EXECUTABLE}"
  COMMENT "Drawing the characters' contact sheet into generated/contact_sheet.png"
  VERBATIM)
