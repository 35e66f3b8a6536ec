# cmake -DLOG=<log_example> -DDIR=<scratch dir> -P check_errors.cmake
# The program's failures: each is one line on stderr naming the file, exit
# status 1, and no counts file left anywhere the user did not name.
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR}/input)
file(WRITE ${DIR}/empty.log "")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" D "${DIR}") # DIR as a regex

# expect(<name> <status> <stderr regex> <arguments>...)
function(expect name status pattern)
  execute_process(COMMAND ${LOG} ${ARGN} WORKING_DIRECTORY ${DIR}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc STREQUAL status)
    message(FATAL_ERROR "${name}: exit status ${rc}, not ${status}; stderr:\n${err}")
  endif()
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: stderr does not match \"${pattern}\":\n${err}")
  endif()
endfunction()

expect("an unwritable counts file" 1 "^log: [^\n]*${D}/no-dir/counts[^\n]*does not exist[^\n]*\n$"
       ${DIR}/empty.log ${DIR}/no-dir/counts)
expect("a directory as the counts file" 1 "^log: [^\n]*${D}/input[^\n]*\n$" ${DIR}/empty.log ${DIR}/input)
expect("a directory as input" 1 "^log: ${D}/input: is a directory\n$" ${DIR}/input)
expect("a directory as input, counts named" 1 "^log: ${D}/input: is a directory\n$" ${DIR}/input ${DIR}/c)
if(EXISTS ${DIR}/input.counts OR EXISTS ${DIR}/c)
  message(FATAL_ERROR "a directory as input: a counts file was written")
endif()
expect("a missing input" 1 "^log: ${D}/missing: [^\n]+\n$" ${DIR}/missing)

# A device: nothing beside it unless the counts file is named.
set(had_dev_null_counts FALSE)
if(EXISTS /dev/null.counts)
  set(had_dev_null_counts TRUE)
endif()
expect("a device as input" 1 "^log: /dev/null: not a regular file[^\n]*\n$" /dev/null)
if(NOT had_dev_null_counts AND EXISTS /dev/null.counts)
  file(REMOVE /dev/null.counts)
  message(FATAL_ERROR "a device as input: /dev/null.counts was written")
endif()
expect("a device as input, counts named" 0 "^$" /dev/null ${DIR}/device.counts)
if(NOT EXISTS ${DIR}/device.counts)
  message(FATAL_ERROR "a device as input, counts named: no counts file")
endif()
