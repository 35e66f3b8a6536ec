# cmake -DGEN=<log_gen> -DLOG=<log_example> -DLINES=<n> -DEXPECTED=<file> -DDIR=<dir> -P check.cmake
# Generates a log of LINES lines, then checks what the program prints over it.
execute_process(COMMAND ${GEN} ${LINES} OUTPUT_FILE ${DIR}/check.log RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GEN} exited with ${rc}")
endif()
set(PROGRAM ${LOG})
set(ARGS ${DIR}/check.log ${DIR}/check.counts)
include(${CMAKE_CURRENT_LIST_DIR}/../../bench/compile/check_output.cmake)
