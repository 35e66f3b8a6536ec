# family_library(<name> [LINKS <targets>...] [PKG <pkg-config modules>...] [LIBS <plain libs>...])
#
# Declares the deliverable lib<name>.so from the directory that calls it:
#   - every .cpp below the directory (tests/ excepted) and every .c in native/ is compiled in;
#   - the directory is the public include root (modules are included by dotted path),
#     and so is native/, whose C functions are exported;
#   - tests/*_test.cpp each become one GoogleTest program registered with CTest;
#     a test whose file ends in _conc_test.cpp is also labelled "tsan";
#     SHARDS <stem> <n> ... runs the program <stem> as n CTest tests of a
#     share of its cases each (<exe>_shard_<i>), so that a long one keeps
#     the parallel runs short;
#   - headers, the library (run-time path $ORIGIN) and a pkg-config file lib<name>.pc
#     are installed.
function(family_library name)
  cmake_parse_arguments(A "" "" "LINKS;PKG;LIBS;REQUIRES;SHARDS" ${ARGN})
  set(root ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE cxx CONFIGURE_DEPENDS ${root}/*.cpp)
  list(FILTER cxx EXCLUDE REGEX "^${root}/(tests|bench|examples)/")
  file(GLOB_RECURSE csrc CONFIGURE_DEPENDS ${root}/native/*.c)
  if(NOT cxx AND NOT csrc)
    # A header-only start still gets a real library, so that its name can be linked.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// lib${name}: header-only so far\n")
    set(cxx ${stub})
  endif()
  add_library(${name} SHARED ${cxx} ${csrc})
  # Installed, a library finds the deliverables it links beside itself: a
  # program has to find only those it links itself, in any prefix.
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${name} VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR} INSTALL_RPATH "\$ORIGIN")
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${root}>)
  # Installed headers are system headers to consumers: their warnings are ours to fix.
  target_include_directories(${name} SYSTEM PUBLIC
    $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${CMAKE_INSTALL_INCLUDEDIR}/family>)
  # The headers need C++20; a consumer may ask for a later standard.
  target_compile_features(${name} PUBLIC cxx_std_20)
  # Exact floating results (the sRGB transfer function, the colour matrices)
  # must not depend on whether a compiler fuses a multiply and an add: clang
  # contracts by default and folds constants fused, g++ contracts wherever the
  # target has FMA. PUBLIC, so every user of the headers compiles them alike.
  target_compile_options(${name} PUBLIC -ffp-contract=off)
  # Inline functions (every template member written in its class) stay out
  # of the library's exported names: they were most of its dynamic symbol
  # and string tables, which every program maps and the loader reads at
  # start. Safe while no code compares the addresses of inline functions
  # taken in different libraries (static data inside them stays exported,
  # so their one-per-program objects remain one; explicit instantiations
  # stay exported too). PRIVATE: a user's own code is the user's choice.
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
  # The C functions of native/ are exported, so their headers are public.
  if(EXISTS ${root}/native)
    target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${root}/native>)
    install(DIRECTORY ${root}/native/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/family FILES_MATCHING PATTERN "*.h")
  endif()
  if(NOT name STREQUAL "kern")
    target_link_libraries(${name} PUBLIC kern)
  endif()
  target_link_libraries(${name} PUBLIC ${A_LINKS} ${A_LIBS} Threads::Threads)
  set(pc_requires "")
  foreach(mod ${A_PKG})
    pkg_check_modules(PKG_${mod} REQUIRED IMPORTED_TARGET ${mod})
    target_link_libraries(${name} PUBLIC PkgConfig::PKG_${mod})
    string(APPEND pc_requires " ${mod}")
  endforeach()
  foreach(dep ${A_LINKS})
    string(APPEND pc_requires " lib${dep}")
  endforeach()
  if(NOT name STREQUAL "kern")
    string(APPEND pc_requires " libkern")
  endif()

  install(TARGETS ${name} EXPORT Family_${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  family_package_component(${name} LINKS ${A_LINKS} PKG ${A_PKG} LIBS ${A_LIBS})
  install(DIRECTORY ${root}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/family
    FILES_MATCHING PATTERN "*.hpp" PATTERN "*.h"
    PATTERN "tests" EXCLUDE PATTERN "native" EXCLUDE)
  set(PC_NAME lib${name})
  set(PC_LIB ${name})
  set(PC_REQUIRES ${pc_requires})
  # Relative to the .pc file, so an installed tree can be moved.
  file(RELATIVE_PATH PC_REL "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" PC_REL "${PC_REL}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/family.pc.in ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lib${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

  if(FAMILY_TESTS AND EXISTS ${root}/tests)
    file(GLOB tests CONFIGURE_DEPENDS ${root}/tests/*_test.cpp)
    foreach(t ${tests})
      get_filename_component(stem ${t} NAME_WE)
      # The ThreadSanitizer build only runs the concurrent tests; skip building the rest.
      if(FAMILY_TSAN AND NOT stem MATCHES "_conc_test$")
        continue()
      endif()
      set(exe ${name}_${stem})
      add_executable(${exe} ${t})
      family_test_pch(${exe})
      target_link_libraries(${exe} PRIVATE ${name} GTest::gtest GTest::gtest_main GTest::gmock)
      # Unconditional, so that a support folder added later needs no fresh configure.
      target_include_directories(${exe} PRIVATE ${root}/tests/support)
      target_include_directories(${exe} PRIVATE ${PROJECT_SOURCE_DIR}/kern/tests/support)
      list(FIND A_SHARDS ${stem} at)
      set(names ${exe})
      if(at GREATER -1)
        math(EXPR at "${at} + 1")
        list(GET A_SHARDS ${at} shards)
        math(EXPR last "${shards} - 1")
        set(names "")
        foreach(i RANGE ${last})
          add_test(NAME ${exe}_shard_${i} COMMAND ${exe})
          set_tests_properties(${exe}_shard_${i} PROPERTIES
            ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
          list(APPEND names ${exe}_shard_${i})
        endforeach()
      else()
        add_test(NAME ${exe} COMMAND ${exe})
      endif()
      set_tests_properties(${names} PROPERTIES TIMEOUT 600)
      if(stem MATCHES "_conc_test$")
        set_tests_properties(${names} PROPERTIES LABELS tsan)
      endif()
    endforeach()
  endif()
endfunction()

# family_bench(<name> <source> LINKS <targets>... [PKG <modules>...])
# A Google Benchmark program; ./run bench runs every one of them.
function(family_bench name source)
  cmake_parse_arguments(A "" "" "LINKS;PKG;LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/bench/common)
  target_link_libraries(${name} PRIVATE ${A_LINKS} ${A_LIBS} benchmark::benchmark)
  foreach(mod ${A_PKG})
    pkg_check_modules(BPKG_${mod} REQUIRED IMPORTED_TARGET ${mod})
    target_link_libraries(${name} PRIVATE PkgConfig::BPKG_${mod})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY FAMILY_BENCHES ${name})
endfunction()

# family_bench_skipped(<name> <why>): a benchmark left out because a peer is
# missing. ./run installs every peer, so its quick run in ./run test fails on
# one left out rather than lose it unseen.
function(family_bench_skipped name why)
  message(WARNING "${why}: ${name} is not built")
  set_property(GLOBAL APPEND PROPERTY FAMILY_BENCHES_SKIPPED ${name})
endfunction()

# family_python_test(<test> PROGRAM <exe> <source> SCRIPT <script> LINKS <targets> [TIMEOUT <s>]):
# a test that runs the script under Debian's python3 (whose python3-* modules
# ./run installs) with the path of a program built from the source as its
# argument. Not in the ThreadSanitizer build, nor without tests.
function(family_python_test test)
  cmake_parse_arguments(A "" "SCRIPT;TIMEOUT" "PROGRAM;LINKS" ${ARGN})
  if(NOT FAMILY_TESTS OR FAMILY_TSAN)
    return()
  endif()
  list(GET A_PROGRAM 0 exe)
  list(GET A_PROGRAM 1 src)
  add_executable(${exe} ${src})
  target_link_libraries(${exe} PRIVATE ${A_LINKS})
  find_program(FAMILY_DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
  if(FAMILY_DEBIAN_PYTHON3)
    add_test(NAME ${test} COMMAND ${FAMILY_DEBIAN_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/${A_SCRIPT} $<TARGET_FILE:${exe}>)
    if(A_TIMEOUT)
      set_tests_properties(${test} PROPERTIES TIMEOUT ${A_TIMEOUT})
    endif()
  endif()
endfunction()
