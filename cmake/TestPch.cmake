# family_test_pch(<test target>): the test program reuses one precompiled
# GoogleTest header instead of parsing it in each test file (about 1.5 s of
# every test compile). The header is built once per build directory by the
# program family_test_pch, which has the test programs' own compile options.
# FAMILY_TEST_PCH=OFF compiles without it.
option(FAMILY_TEST_PCH "Share a precompiled GoogleTest header between the test programs" ON)

function(family_test_pch exe)
  if(NOT FAMILY_TEST_PCH)
    return()
  endif()
  if(NOT TARGET family_test_pch)
    set(main ${PROJECT_BINARY_DIR}/family_test_pch.cpp)
    file(CONFIGURE OUTPUT ${main} CONTENT "int main() { return 0; }\n")
    add_executable(family_test_pch EXCLUDE_FROM_ALL ${main})
    target_link_libraries(family_test_pch PRIVATE GTest::gtest GTest::gmock)
    target_compile_features(family_test_pch PRIVATE cxx_std_20)
    target_precompile_headers(family_test_pch PRIVATE <gtest/gtest.h>)
    # clang stamps the header's build time into it, which would keep ccache
    # from reusing the test objects compiled against it.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(family_test_pch PRIVATE -Xclang -fno-pch-timestamp)
    endif()
  endif()
  target_precompile_headers(${exe} REUSE_FROM family_test_pch)
endfunction()
