# The code blocks of README.md and docs/*.md as tests (docs/conventions.md, "Library pages").
#
# family_doc_tests() reads every page when the build is configured (a page
# edited later configures again) and writes, under <build>/docs/:
#   - <page>.cpp: one program for the page's `cpp` blocks without `int main(`:
#     each block's #include lines at file scope, its other lines the body of
#     a function docs_block_<n>(); `<program> <n>` runs block n;
#   - <page>_<n>.cpp: a block with `int main(`, as it stands;
#   - <page>_<n>.out: the `output` block that follows block n, if any.
# Test docs_<page>_<n> runs block n (the n-th `cpp` block of the page) through
# cmake/DocRun.cmake: exit status 0, and standard output equal to the .out file
# when there is one. Every program links all the family's libraries. An
# `output` block that follows no `cpp` block stops the configure run.
# tests/docs/selftest.md is a page of its own that checks the extractor.

set(FAMILY_DOC_HEADERS iostream string string_view vector cstdint numeric optional map utility algorithm)

# Writes content to path only when it differs, so that a configure run does
# not rebuild unchanged programs.
function(_family_doc_write path content)
  if(EXISTS ${path})
    file(READ ${path} old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${path} "${content}")
endfunction()

# Swaps the characters that CMake lists treat specially (\ ; [ ]) for the
# stand-ins \x01 to \x04 (ENCODE) or back, so that a text can be handled as a
# list of lines.
function(_family_doc_swap var mode text)
  set(k 0)
  foreach(code 92 59 91 93)
    math(EXPR k "${k} + 1")
    string(ASCII ${code} c)
    string(ASCII ${k} stand_in)
    if(mode STREQUAL "ENCODE")
      string(REPLACE "${c}" "${stand_in}" text "${text}")
    else()
      string(REPLACE "${stand_in}" "${c}" text "${text}")
    endif()
  endforeach()
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# Splits a page into its fenced blocks. Sets, in the caller:
#   <prefix>_COUNT                     the number of blocks
#   <prefix>_<i>_INFO                  the first word of block i's info string
#   <prefix>_<i>_LINE                  the page line of block i's first content line
#   <prefix>_<i>_TEXT                  its lines, the fence's indentation removed, each ending in \n
#   <prefix>_<i>_AFTER_BLANK           TRUE when only blank lines separate it from block i-1
function(_family_doc_blocks page prefix)
  file(READ ${page} content)
  _family_doc_swap(content ENCODE "${content}")
  string(REPLACE "\r" "" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(count 0)
  set(inside FALSE)
  set(lineno 0)
  set(blank_run TRUE) # only blank lines since the last block closed
  set(last_closed -1)
  foreach(line IN LISTS lines)
    math(EXPR lineno "${lineno} + 1")
    if(NOT inside)
      if(line MATCHES "^( *)(```+)[ ]*([^ `]*)")
        set(inside TRUE)
        string(LENGTH "${CMAKE_MATCH_1}" indent)
        set(fence "${CMAKE_MATCH_2}")
        math(EXPR count "${count} + 1")
        set(${prefix}_${count}_INFO "${CMAKE_MATCH_3}" PARENT_SCOPE)
        math(EXPR first "${lineno} + 1")
        set(${prefix}_${count}_LINE ${first} PARENT_SCOPE)
        math(EXPR prev "${count} - 1")
        if(prev EQUAL last_closed AND blank_run)
          set(${prefix}_${count}_AFTER_BLANK TRUE PARENT_SCOPE)
        else()
          set(${prefix}_${count}_AFTER_BLANK FALSE PARENT_SCOPE)
        endif()
        set(text "")
      elseif(NOT line MATCHES "^[ \t]*$")
        set(blank_run FALSE)
      endif()
    else()
      if(line MATCHES "^ *(```+)[ \t]*$" AND CMAKE_MATCH_1 MATCHES "^${fence}")
        set(inside FALSE)
        set(blank_run TRUE)
        set(last_closed ${count})
        _family_doc_swap(text DECODE "${text}")
        set(${prefix}_${count}_TEXT "${text}" PARENT_SCOPE)
      else()
        # Remove up to the fence's indentation.
        if(indent GREATER 0 AND line MATCHES "^( +)")
          string(LENGTH "${CMAKE_MATCH_1}" lead)
          if(lead GREATER indent)
            set(lead ${indent})
          endif()
          string(SUBSTRING "${line}" ${lead} -1 line)
        endif()
        string(APPEND text "${line}\n")
      endif()
    endif()
  endforeach()
  if(inside)
    message(FATAL_ERROR "${page}: the code block that starts at line ${${prefix}_${count}_LINE} is not closed")
  endif()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
endfunction()

# The tests of one page (see above); the test names start with docs_<page>_.
function(_family_doc_page page libs std_includes)
  set(out ${PROJECT_BINARY_DIR}/docs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
  get_filename_component(stem ${page} NAME_WE)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${page})
  string(MAKE_C_IDENTIFIER "${stem}" id)
  _family_doc_blocks(${page} B)
  set(n 0)          # cpp blocks so far
  set(bodies "")    # the page program's functions
  set(includes "")  # its hoisted #include lines
  set(cases "")
  set(shared "")    # block numbers run by the page program
  set(own "")       # block numbers that are programs of their own
  set(indices "")
  if(B_COUNT GREATER 0)
    foreach(i RANGE 1 ${B_COUNT})
      list(APPEND indices ${i})
    endforeach()
  endif()
  foreach(i IN LISTS indices)
    math(EXPR h "${i} - 1")
    if(B_${i}_INFO STREQUAL "output" AND NOT (h GREATER 0 AND B_${h}_INFO STREQUAL "cpp" AND B_${i}_AFTER_BLANK))
      message(SEND_ERROR "${rel}:${B_${i}_LINE}: an output block must follow a cpp block, with only blank lines between")
    endif()
    if(NOT B_${i}_INFO STREQUAL "cpp")
      continue()
    endif()
    math(EXPR n "${n} + 1")
    math(EXPR j "${i} + 1")
    set(expected ${out}/${id}_${n}.out)
    if(j LESS_EQUAL B_COUNT AND B_${j}_INFO STREQUAL "output" AND B_${j}_AFTER_BLANK)
      _family_doc_write(${expected} "${B_${j}_TEXT}")
      set(expect_${n} ${expected})
    else()
      file(REMOVE ${expected})
      set(expect_${n} "")
    endif()
    set(text "${B_${i}_TEXT}")
    if(text MATCHES "int main\\(")
      _family_doc_write(${out}/${id}_${n}.cpp "#line ${B_${i}_LINE} \"${rel}\"\n${text}")
      list(APPEND own ${n})
      continue()
    endif()
    # Body lines keep their page line numbers; the hoisted includes keep theirs.
    set(body "")
    set(line ${B_${i}_LINE})
    _family_doc_swap(text_list ENCODE "${text}")
    string(REGEX REPLACE "\n$" "" text_list "${text_list}")
    string(REPLACE "\n" ";" text_list "${text_list}")
    foreach(l IN LISTS text_list)
      _family_doc_swap(l DECODE "${l}")
      if(l MATCHES "^[ \t]*#[ \t]*include")
        string(APPEND includes "#line ${line} \"${rel}\"\n${l}\n")
        string(APPEND body "\n")
      else()
        string(APPEND body "${l}\n")
      endif()
      math(EXPR line "${line} + 1")
    endforeach()
    string(APPEND bodies "static int docs_block_${n}() {\n#line ${B_${i}_LINE} \"${rel}\"\n${body}return 0;\n}\n\n")
    string(APPEND cases "  if (n == ${n}) return docs_block_${n}();\n")
    list(APPEND shared ${n})
  endforeach()
  if(shared)
    _family_doc_write(${out}/${id}.cpp
      "// The code blocks of ${rel}, written by cmake/DocTests.cmake.\n${std_includes}#include <cstdlib>\n${includes}\n${bodies}int main(int argc, char** argv) {\n  const int n = argc > 1 ? std::atoi(argv[1]) : 0;\n${cases}  return 2;\n}\n")
    add_executable(docs_${id} ${out}/${id}.cpp)
    target_link_libraries(docs_${id} PRIVATE ${libs})
    add_dependencies(docs_tests docs_${id})
  endif()
  foreach(k ${shared})
    add_test(NAME docs_${id}_${k} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:docs_${id}> -DARG=${k}
      -DEXPECTED=${expect_${k}} -P ${PROJECT_SOURCE_DIR}/cmake/DocRun.cmake)
  endforeach()
  foreach(k ${own})
    add_executable(docs_${id}_${k} ${out}/${id}_${k}.cpp)
    target_link_libraries(docs_${id}_${k} PRIVATE ${libs})
    add_dependencies(docs_tests docs_${id}_${k})
    add_test(NAME docs_${id}_${k} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:docs_${id}_${k}> -DARG=
      -DEXPECTED=${expect_${k}} -P ${PROJECT_SOURCE_DIR}/cmake/DocRun.cmake)
  endforeach()
endfunction()

function(family_doc_tests)
  get_property(libs GLOBAL PROPERTY FAMILY_COMPONENTS)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/docs)
  file(GLOB pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
  list(PREPEND pages ${PROJECT_SOURCE_DIR}/README.md)
  set(std_includes "")
  foreach(h ${FAMILY_DOC_HEADERS})
    string(APPEND std_includes "#include <${h}>\n")
  endforeach()
  add_custom_target(docs_tests) # builds every page's programs
  foreach(page ${pages})
    _family_doc_page(${page} "${libs}" "${std_includes}")
  endforeach()
  # The extractor's own page: the characters CMake lists treat specially, an
  # indented block, a program with main, and two blocks that must fail.
  _family_doc_page(${PROJECT_SOURCE_DIR}/tests/docs/selftest.md "${libs}" "${std_includes}")
  set_tests_properties(docs_selftest_4 PROPERTIES PASS_REGULAR_EXPRESSION "the output differs from the page's output block")
  set_tests_properties(docs_selftest_5 PROPERTIES PASS_REGULAR_EXPRESSION "exit status 1\n")
endfunction()
