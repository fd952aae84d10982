# Precompiled headers for the big targets: the standard headers every file
# pulls in and the platform headers of each layer, parsed once per target
# instead of once per file. Name headers as <Layer/File.h>: found on the
# include path like any #include.
option(VT_PCH "Precompile the common headers of the big targets" ON)
set(VT_PCH_STD <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <utility>
    <vector>)
function(vt_precompile target)
  if(VT_PCH)
    target_precompile_headers(${target} PRIVATE ${VT_PCH_STD} ${ARGN})
  endif()
endfunction()

# Warnings for our own code: on, and errors.
function(vt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter
    # g++ 12 reports false overlaps inside std::string at -O3, and with
    # inlining at -O3 false bounds and overflows of std::string's copies.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread>)
endfunction()

# A static library made of every .cpp in the calling folder (recursively).
# Each folder keeps its public headers next to its sources; the include root is
# the parent folder, so code writes #include "Base/Value.h".
function(vt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${name} PUBLIC ${parent} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  if(ARG_SYSTEM_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_SYSTEM_DEPS})
  endif()
  vt_warnings(${name})
endfunction()

# One GoogleTest executable per test folder: every .cpp in it (the calling
# folder, or DIR). ctest runs each case in a process of its own, unless
# VT_TEST_SHARDS is set (scripts/test's sanitizer tree): then each program
# runs as that many shards (WEIGHT times as many for a long program), each
# shard one process running its cases in a shuffled order. A process under
# the sanitizers costs about a second to start and end, so case by case the
# suite would spend most of its time starting; and a case that leans on what
# another left in the process, or on running first, fails there.
set(VT_TEST_SHARDS 0 CACHE STRING "0: one ctest case per test; N: each program as N shuffled shards")
set(VT_SHUFFLE_SEED 1 CACHE STRING "The shards' shuffle seed (0: a new one each run)")
function(vt_test_dir name)
  cmake_parse_arguments(ARG "" "DIR;WEIGHT" "DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT ARG_WEIGHT)
    set(ARG_WEIGHT 1)
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vt_testsupport GTest::gtest GTest::gmock)
  vt_warnings(${name})
  # GoogleTest is the heaviest header of a test; a program of a few files
  # would spend more on the precompiled header than it saves.
  list(LENGTH srcs count)
  if(count GREATER_EQUAL 4)
    vt_precompile(${name} <gtest/gtest.h> <Base/Value.h>)
  endif()
  set(env "VT_SOURCE_DIR=${CMAKE_SOURCE_DIR};VT_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(VT_TEST_SHARDS GREATER 0)
    math(EXPR shards "${VT_TEST_SHARDS} * ${ARG_WEIGHT}")
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      add_test(NAME ${name}.shard${index} COMMAND ${name})
      # GoogleTest deals the cases to the shards in their written order and
      # shuffles each shard's own, so the deal is the same with every seed.
      set_tests_properties(${name}.shard${index} PROPERTIES TIMEOUT 600
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};GTEST_SHUFFLE=1;GTEST_RANDOM_SEED=${VT_SHUFFLE_SEED}")
    endforeach()
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      # A hung test fails on its own instead of holding up the whole run.
      PROPERTIES TIMEOUT 120 ENVIRONMENT "${env}")
  endif()
endfunction()
