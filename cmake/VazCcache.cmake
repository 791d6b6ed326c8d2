# Compiler cache outside the repository, shared by every checkout on the
# machine: paths below the source folder are hashed relative to the build
# folder, so a fresh clone elsewhere hits the entries of an earlier build.
find_program(VAZ_CCACHE ccache)
set(VAZ_CCACHE_DIR "$ENV{VAZ_CCACHE_DIR}")
if(NOT VAZ_CCACHE_DIR)
  if(DEFINED ENV{XDG_CACHE_HOME})
    set(VAZ_CCACHE_DIR "$ENV{XDG_CACHE_HOME}/vazplayer-ccache")
  else()
    set(VAZ_CCACHE_DIR "$ENV{HOME}/.cache/vazplayer-ccache")
  endif()
endif()
if(VAZ_CCACHE)
  set(_launch ${CMAKE_COMMAND} -E env
      CCACHE_DIR=${VAZ_CCACHE_DIR}
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1
      CCACHE_MAXSIZE=20G
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${VAZ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${_launch})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_launch})
endif()
