# The level document is grown by tools/levels from the designer's curve; its test checks that the
# shipped document is the generator's output and that the levels keep the curve's promises.

find_package(Python3 COMPONENTS Interpreter REQUIRED)

add_test(NAME Levels.GeneratorWritesTheShippedDocument
  COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v levels_test
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")
set_tests_properties(Levels.GeneratorWritesTheShippedDocument PROPERTIES
  ENVIRONMENT "HOLDLINE_LEVELS_DIR=${CMAKE_SOURCE_DIR}/tools/levels")
