# The home panel's art and the level map's slots are drawn by tools/map; the test checks the
# shipped files are its output.

find_package(Python3 COMPONENTS Interpreter REQUIRED)

add_test(NAME Map.GeneratorWritesTheShippedMap
  COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v map_test
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")
