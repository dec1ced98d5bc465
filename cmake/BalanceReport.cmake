# The balance report's script (tools/balance/report.py) draws its chart and table from a run's CSV;
# its test feeds it a small table.

find_package(Python3 COMPONENTS Interpreter REQUIRED)

add_test(NAME BalanceReport.ChartAndTableFromTheRunsCsv
  COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v balance_report_test
  WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}/tests/tools")
set_tests_properties(BalanceReport.ChartAndTableFromTheRunsCsv PROPERTIES
  ENVIRONMENT "HOLDLINE_BALANCE_DIR=${CMAKE_SOURCE_DIR}/tools/balance")
