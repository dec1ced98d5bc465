# Runs PROGRAM and passes only if it was stopped by the sanitizer: a non-zero exit, a report,
# and none of the output that follows the undefined behaviour.
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0 OR out MATCHES "survived" OR NOT err MATCHES "runtime error")
  message(FATAL_ERROR "undefined behaviour did not stop the program (exit ${code}):\n${out}${err}")
endif()
