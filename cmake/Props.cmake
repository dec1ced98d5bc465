# Draws the battle's props and effects (card icons, bullets, coin, critical mark, freeze overlay,
# bars and alerts, lane position marker, explosion frames) with tools/props into SVG under
# ${CMAKE_BINARY_DIR}/generated/Props and cooks them at 1x and 2x under ${HOLDLINE_COOKED_DIR},
# beside the hand-drawn art. The card icons pose the rig's soldiers, so a rig change redraws too.

set(HOLDLINE_PROPS_DIR "${CMAKE_SOURCE_DIR}/tools/props")
set(HOLDLINE_PROPS_SVG_DIR "${CMAKE_BINARY_DIR}/generated/Props")
set(HOLDLINE_PROPS_STAMP "${CMAKE_BINARY_DIR}/generated/props.stamp")

file(GLOB HOLDLINE_PROPS_SOURCES CONFIGURE_DEPENDS "${HOLDLINE_PROPS_DIR}/*.py")

add_custom_command(
  OUTPUT "${HOLDLINE_PROPS_STAMP}"
  COMMAND "${Python3_EXECUTABLE}" -B "${HOLDLINE_PROPS_DIR}/draw.py" "${HOLDLINE_PROPS_SVG_DIR}"
          "${HOLDLINE_COOKED_DIR}" "${RSVG_CONVERT_EXECUTABLE}"
  COMMAND ${CMAKE_COMMAND} -E touch "${HOLDLINE_PROPS_STAMP}"
  DEPENDS ${HOLDLINE_PROPS_SOURCES} ${HOLDLINE_RIG_SOURCES}
  COMMENT "Drawing and cooking the battle's props and effects"
  VERBATIM)

add_custom_target(holdline_props DEPENDS "${HOLDLINE_PROPS_STAMP}")
add_dependencies(holdline_assets holdline_props)

# A picture of every prop, for reviewing the art (not part of ALL).
add_custom_target(holdline_props_sheet
  COMMAND "${Python3_EXECUTABLE}" -B "${HOLDLINE_PROPS_DIR}/sheet.py"
          "${CMAKE_BINARY_DIR}/generated/props_sheet.png" "${RSVG_CONVERT_EXECUTABLE}"
  COMMENT "Drawing the props' contact sheet into generated/props_sheet.png"
  VERBATIM)

if(HOLDLINE_BUILD_TESTS)
  add_test(NAME Props.GeneratorDrawsAndCooksEveryProp
    COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v props_test
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")
  set_tests_properties(Props.GeneratorDrawsAndCooksEveryProp PROPERTIES
    ENVIRONMENT "HOLDLINE_PROPS_DIR=${HOLDLINE_PROPS_DIR};RSVG_CONVERT=${RSVG_CONVERT_EXECUTABLE}")
endif()
