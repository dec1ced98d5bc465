# The battlefield backdrops are drawn by tools/backdrops; the test checks the shipped SVGs are its
# output.

find_package(Python3 COMPONENTS Interpreter REQUIRED)

add_test(NAME Backdrops.GeneratorWritesTheShippedBackdrops
  COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v backdrops_test
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")

# The ending's pages and its overlay template are drawn by tools/ending.
add_test(NAME Ending.GeneratorWritesTheShippedPagesAndTemplate
  COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v ending_test
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")
