# ccache in front of the compilers when it is installed: a second build of the same sources
# (another build folder, a branch switched back, CI on the same machine) compiles nothing
# again. FOGDEMO_CCACHE=OFF, or a launcher given on the command line, leaves it out.
option(FOGDEMO_CCACHE "Compile through ccache when it is installed" ON)
if(FOGDEMO_CCACHE)
  find_program(FOGDEMO_CCACHE_PROGRAM ccache)
  foreach(lang C CXX)
    if(FOGDEMO_CCACHE_PROGRAM AND NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${FOGDEMO_CCACHE_PROGRAM})
    endif()
  endforeach()
endif()
