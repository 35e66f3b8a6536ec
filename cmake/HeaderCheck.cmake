# family_header_check(): one translation unit per public header (every .hpp
# that is installed, of every deliverable) that includes that header alone,
# and one that includes them all, compiled into the object library
# family_header_check; and, when configuring, the check that each library's
# umbrella header includes all its public modules. The headers are found by
# glob, so a new deliverable and a new header are covered without a change
# here. They compile without optimisation or debug information: what is
# checked is that each header parses and resolves on its own, without a
# warning.

# Family/<name>.hpp, the library's whole public face, must include every
# module but the internal ones (a path component Internal, Internals, detail
# or Private), so that a header added later is not left out of it.
function(family_umbrella_check name root headers)
  set(umbrella Family/${name}.hpp)
  if(NOT EXISTS ${root}/${umbrella})
    message(SEND_ERROR "${name}: no umbrella header ${root}/${umbrella}")
    return()
  endif()
  file(READ ${root}/${umbrella} text)
  foreach(h ${headers})
    if(h STREQUAL umbrella OR h MATCHES "(^|/)(Internal|Internals|detail|Private)(/|\\.hpp$)")
      continue()
    endif()
    string(FIND "${text}" "#include <${h}>" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${root}/${umbrella} does not include <${h}>")
    endif()
  endforeach()
endfunction()

function(family_header_check)
  get_property(components GLOBAL PROPERTY FAMILY_COMPONENTS)
  set(dir ${PROJECT_BINARY_DIR}/header-check)
  set(sources "")
  set(all "// Every public header of the family in one translation unit.\n")
  foreach(name ${components})
    get_target_property(root ${name} SOURCE_DIR)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${root} ${root}/*.hpp)
    # The same headers as the install rule: none below a tests/ or native/ directory.
    list(FILTER headers EXCLUDE REGEX "(^|/)(tests|native)/")
    list(SORT headers)
    family_umbrella_check(${name} ${root} "${headers}")
    foreach(h ${headers})
      string(REGEX REPLACE "\\.hpp$" ".cpp" tu ${dir}/${name}/${h})
      file(CONFIGURE OUTPUT ${tu} CONTENT "#include <${h}>\n" @ONLY)
      list(APPEND sources ${tu})
      string(APPEND all "#include <${h}>\n")
    endforeach()
  endforeach()
  file(CONFIGURE OUTPUT ${dir}/all.cpp CONTENT "${all}" @ONLY)
  add_library(family_header_check OBJECT ${sources} ${dir}/all.cpp)
  target_link_libraries(family_header_check PRIVATE ${components})
  # A user who includes the headers with plain -I (pkg-config) sees their
  # warnings, pedantic ones too: none is allowed.
  target_compile_options(family_header_check PRIVATE -O0 -g0 -Wpedantic -Werror)
endfunction()
