# The compiler cache. scripts/test runs on clean clones in other folders (CI),
# and those must hit what an earlier build cached, so the launcher fixes
# ccache's settings for this tree whatever the caller's shell holds:
#  - base_dir: $CCACHE_BASEDIR when set at configure time, else the source
#    root; absolute paths under it are rewritten relative, so two checkouts
#    give the same compile commands;
#  - no hash_dir: the build folder's own path is not part of the key (the
#    debug info of a cached object names the folder of the checkout that
#    filled the cache; the source paths in it are relative either way);
#  - sloppiness pch_defines,time_macros: what precompiled headers need.
#    The include-file time checks stay on: a header changed while a compile
#    runs (a branch switched or a stash applied mid-build) must not be
#    recorded as the header the object was built from. Without them ccache
#    once stored a precompiled header built from one version of a header
#    under the hash of another, and every later build that hit it failed
#    with redefinitions. A fresh checkout's headers are older than the
#    compiles that follow it, so the check costs a clean clone nothing.
# Generated headers that differ between checkouts (BuildPaths.h) are included
# only by the few files that need them.
option(VT_USE_CCACHE "Compile through ccache when it is installed" ON)
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND VT_USE_CCACHE)
  if(DEFINED ENV{CCACHE_BASEDIR} AND NOT "$ENV{CCACHE_BASEDIR}" STREQUAL "")
    set(VT_CCACHE_BASEDIR "$ENV{CCACHE_BASEDIR}")
  else()
    set(VT_CCACHE_BASEDIR "${CMAKE_SOURCE_DIR}")
  endif()
  set(vt_ccache_launcher ${CMAKE_COMMAND} -E env
      CCACHE_BASEDIR=${VT_CCACHE_BASEDIR}
      CCACHE_NOHASHDIR=1
      CCACHE_SLOPPINESS=pch_defines,time_macros
      ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${vt_ccache_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${vt_ccache_launcher})
endif()
