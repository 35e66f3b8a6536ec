# cmake -DPROGRAM=<exe> [-DARGS=<arguments>] -DEXPECTED=<file> -P check_output.cmake
# Runs the program and fails unless it exits with 0 and prints exactly the expected text.
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
file(READ ${EXPECTED} want)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${rc}")
endif()
if(NOT out STREQUAL want)
  message(FATAL_ERROR "${PROGRAM} printed:\n${out}\nexpected:\n${want}")
endif()
