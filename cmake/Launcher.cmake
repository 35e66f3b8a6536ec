# Compiles go through ccache when it is installed. The cache outlives build
# directories, so a fresh checkout rebuilds only what changed; FAMILY_CCACHE=OFF
# (or a launcher of one's own) does without it.
option(FAMILY_CCACHE "Compile through ccache when it is installed" ON)
if(FAMILY_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(FAMILY_CCACHE_PROGRAM ccache)
  if(FAMILY_CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER ${FAMILY_CCACHE_PROGRAM})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${FAMILY_CCACHE_PROGRAM})
  endif()
endif()
