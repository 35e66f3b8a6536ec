# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DLIBDIR=... -DCXX=... -DGENERATOR=... -P InstallCheck.cmake
#
# The installation as a user in a private prefix meets it, with no
# LD_LIBRARY_PATH: every installed library finds the deliverables it links; each
# program of CONSUMER_DIR/<name>/ is built through the CMake package and once
# more through pkg-config (plain -I, -Wpedantic -Werror) and prints its
# expected.txt; every installed header compiles with those warnings.
cmake_minimum_required(VERSION 3.25)
foreach(v BUILD_DIR WORK_DIR CONSUMER_DIR LIBDIR CXX GENERATOR)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "InstallCheck.cmake needs -D${v}=...")
  endif()
endforeach()
unset(ENV{LD_LIBRARY_PATH})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_output what program actual)
  file(READ ${CONSUMER_DIR}/${program}/expected.txt expected)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what} printed\n${actual}\ninstead of\n${expected}")
  endif()
endfunction()

# What pkg-config gives (pkg-config arguments); it must leave the standard to the user.
function(pkg_flags var)
  run("pkg-config" pkg-config ${ARGN})
  string(STRIP "${out}" flags)
  if(flags MATCHES "-std=")
    message(FATAL_ERROR "the pkg-config flags impose a standard: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(libdir ${prefix}/${LIBDIR})
file(REMOVE_RECURSE ${WORK_DIR})
run("installing" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# Each library resolves the family's libraries it needs to the ones beside it.
file(GLOB libs RELATIVE ${libdir} ${libdir}/lib*.so)
foreach(lib ${libs})
  run("ldd ${lib}" ldd ${libdir}/${lib})
  string(REGEX MATCHALL "[^\n]+" lines "${out}")
  foreach(l ${lines})
    set(beside 0)
    if(l MATCHES "^[ \t]*([^ ]+\\.so)\\.[0-9]+ => ([^ ]+)" AND CMAKE_MATCH_1 IN_LIST libs)
      string(FIND "${CMAKE_MATCH_2}" "${libdir}/" beside)
    endif()
    if(NOT beside EQUAL 0 OR l MATCHES "not found")
      message(FATAL_ERROR "${lib} does not find the family's libraries in ${libdir}:\n${out}")
    endif()
  endforeach()
endforeach()

file(GLOB programs RELATIVE ${CONSUMER_DIR} ${CONSUMER_DIR}/*/CMakeLists.txt)
list(TRANSFORM programs REPLACE "/CMakeLists.txt$" "")

# Through the CMake package.
set(cm ${WORK_DIR}/cmake-consumer)
run("configuring the find_package consumers" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${cm} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
run("building the find_package consumers" ${CMAKE_COMMAND} --build ${cm})
file(READ ${cm}/compile_commands.json commands)
if(NOT commands MATCHES "-isystem ${prefix}/include/family")
  message(FATAL_ERROR "the installed headers are not system headers to the consumer:\n${commands}")
endif()
if(NOT commands MATCHES "-std=(c|gnu)\\+\\+(23|2b)")
  message(FATAL_ERROR "the consumer's C++23 did not survive:\n${commands}")
endif()
foreach(p ${programs})
  run("running the find_package consumer ${p}" ${cm}/${p}/${p})
  expect_output("the find_package consumer ${p}" ${p} "${out}")
endforeach()

# Through pkg-config, over the same components, with a standard of the user's
# choosing, the headers as plain -I and the program's own run-time path.
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
set(warnings -Wall -Wextra -Wpedantic -Werror)
foreach(p ${programs})
  file(STRINGS ${CONSUMER_DIR}/${p}/CMakeLists.txt found REGEX "find_package\\(Family .*COMPONENTS")
  string(REGEX REPLACE ".*COMPONENTS ([^)]*)\\).*" "\\1" components "${found}")
  separate_arguments(components)
  list(TRANSFORM components PREPEND lib)
  pkg_flags(flags --cflags --libs ${components})
  set(exe ${WORK_DIR}/pkg-config-${p})
  run("building the pkg-config consumer ${p}" ${CXX} -std=c++2b ${warnings} ${CONSUMER_DIR}/${p}/${p}.cpp ${flags}
    -Wl,-rpath,${libdir} -o ${exe})
  run("running the pkg-config consumer ${p}" ${exe})
  expect_output("the pkg-config consumer ${p}" ${p} "${out}")
endforeach()

# Every installed header, in one unit, as a user's -I build with those warnings sees it.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include/family ${prefix}/include/family/*.hpp)
list(SORT headers)
list(TRANSFORM headers REPLACE "(.+)" "#include <\\1>\n")
string(JOIN "" all ${headers})
file(WRITE ${WORK_DIR}/all_headers.cpp "${all}")
file(GLOB pcs RELATIVE ${libdir}/pkgconfig ${libdir}/pkgconfig/*.pc)
list(TRANSFORM pcs REPLACE "\\.pc$" "")
pkg_flags(flags --cflags ${pcs})
run("compiling every installed header (-Wall -Wextra -Wpedantic -Werror)" ${CXX} -std=c++20 ${warnings} -fsyntax-only
  ${WORK_DIR}/all_headers.cpp ${flags})
list(JOIN programs ", " names)
message(STATUS "installed tree: the libraries find one another; consumers ${names} through find_package and pkg-config; every header clean")
