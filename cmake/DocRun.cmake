# Runs one code block of a page (cmake/DocTests.cmake):
#   cmake -DPROGRAM=<exe> -DARG=<block or empty> -DEXPECTED=<.out file or empty> -P DocRun.cmake
# Fails when the program exits other than 0 or, given EXPECTED, when its
# standard output differs from that file.
execute_process(COMMAND ${PROGRAM} ${ARG} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc STREQUAL "0")
  message(NOTICE "-- standard output:\n${out}-- standard error:\n${err}")
  message(FATAL_ERROR "exit status ${rc}")
endif()
if(EXPECTED)
  file(READ ${EXPECTED} want)
  if(NOT out STREQUAL want)
    message(NOTICE "-- expected (the page's output block):\n${want}-- got:\n${out}-- standard error:\n${err}")
    message(FATAL_ERROR "the output differs from the page's output block")
  endif()
endif()
