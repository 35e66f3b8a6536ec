# The CMake package that `cmake --install` puts under <libdir>/cmake/Family:
#
#   find_package(Family CONFIG REQUIRED COMPONENTS multiprec triemap)
#   target_link_libraries(app PRIVATE Family::multiprec Family::triemap)
#
# Each deliverable is a component with an export set of its own and a small
# file, Family-<name>.cmake, that loads the components it links, finds its
# outside dependencies and then imports Family::<name>. Without COMPONENTS,
# every installed component is loaded.

set(FAMILY_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Family)

# family_package_component(<name> LINKS <deliverables> PKG <pkg-config modules> LIBS <libraries>)
# Called by family_library. A LIBS entry <Pkg>::<Comp> is found again by the
# consumer with find_dependency(<Pkg> COMPONENTS <Comp>...) (<Pkg>::<Pkg> with
# no components); a plain library name needs no finding.
function(family_package_component name)
  cmake_parse_arguments(A "" "" "LINKS;PKG;LIBS" ${ARGN})
  set(body "# Family::${name} and what it needs; loaded by FamilyConfig.cmake.\n")
  set(deps ${A_LINKS})
  if(NOT name STREQUAL "kern")
    list(PREPEND deps kern)
  endif()
  list(REMOVE_DUPLICATES deps)
  foreach(dep ${deps})
    string(APPEND body "include(\${CMAKE_CURRENT_LIST_DIR}/Family-${dep}.cmake)\n")
  endforeach()
  string(APPEND body "if(NOT Family_FOUND)\n  return()\nendif()\n")
  string(APPEND body "find_dependency(Threads)\n")
  set(packages "")
  foreach(lib ${A_LIBS})
    if(lib MATCHES "^([^:]+)::(.+)$")
      list(APPEND packages ${CMAKE_MATCH_1})
      if(NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
        list(APPEND comps_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES packages)
  foreach(pkg ${packages})
    if(comps_${pkg})
      list(JOIN comps_${pkg} " " c)
      string(APPEND body "find_dependency(${pkg} COMPONENTS ${c})\n")
    else()
      string(APPEND body "find_dependency(${pkg})\n")
    endif()
  endforeach()
  foreach(mod ${A_PKG})
    # The same imported target name as in the build, which the exported link interface names.
    string(APPEND body
      "if(NOT TARGET PkgConfig::PKG_${mod})\n"
      "  find_dependency(PkgConfig)\n"
      "  pkg_check_modules(PKG_${mod} QUIET IMPORTED_TARGET ${mod})\n"
      "  if(NOT TARGET PkgConfig::PKG_${mod})\n"
      "    set(Family_FOUND FALSE)\n"
      "    set(Family_NOT_FOUND_MESSAGE \"Family::${name} needs the pkg-config module ${mod}\")\n"
      "    return()\n"
      "  endif()\n"
      "endif()\n")
  endforeach()
  string(APPEND body "include(\${CMAKE_CURRENT_LIST_DIR}/Family-${name}-targets.cmake)\n")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/Family-${name}.cmake "${body}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Family-${name}.cmake DESTINATION ${FAMILY_PACKAGE_DIR})
  install(EXPORT Family_${name} NAMESPACE Family:: FILE Family-${name}-targets.cmake
    DESTINATION ${FAMILY_PACKAGE_DIR})
  set_property(GLOBAL APPEND PROPERTY FAMILY_COMPONENTS ${name})
endfunction()

# The package's entry file and version file, once every deliverable is declared.
function(family_package)
  include(CMakePackageConfigHelpers)
  get_property(FAMILY_COMPONENTS GLOBAL PROPERTY FAMILY_COMPONENTS)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/FamilyConfig.cmake.in
    ${PROJECT_BINARY_DIR}/FamilyConfig.cmake @ONLY)
  # 0.x releases may break the interface between minor versions.
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/FamilyConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/FamilyConfig.cmake ${PROJECT_BINARY_DIR}/FamilyConfigVersion.cmake
    DESTINATION ${FAMILY_PACKAGE_DIR})
endfunction()
