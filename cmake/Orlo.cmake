# Helpers shared by the module, test and benchmark folders.

# orlo_library(name SOURCES... [DEPS libs...]): one static library per folder.
function(orlo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# orlo_test(name SOURCES... DEPS libs... [TOOLS programs...] [SAMPLE_SET suites...]):
# a GoogleTest program registered with ctest. TOOLS are the programs its tests
# run (built before it); the SAMPLE_SET suites read the sample data set, which
# the fixture "sample_set" builds once per run (tests/CMakeLists.txt).
function(orlo_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;TOOLS;SAMPLE_SET" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ORLO_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Under clang the test framework's headers are a third of each test
    # file's compile: they are compiled once per test program.
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring>
      <filesystem> <functional> <map> <memory> <string> <string_view> <vector>)
    # No time stamp in the header, so a compiler cache can keep it.
    target_compile_options(${name} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  if(A_SAMPLE_SET)
    list(APPEND A_TOOLS orlo-sample)
  endif()
  foreach(tool ${A_TOOLS})
    add_dependencies(${name} ${tool})
  endforeach()
  # Listing the tests of a large sanitized program on a loaded machine can
  # take longer than the default five seconds.
  set(discover DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
  if(A_SAMPLE_SET)
    list(TRANSFORM A_SAMPLE_SET APPEND ".*")
    list(JOIN A_SAMPLE_SET ":" suites)
    gtest_discover_tests(${name} ${discover} TEST_FILTER "-${suites}" TEST_LIST ${name}_plain)
    gtest_discover_tests(${name} ${discover} TEST_FILTER "${suites}" TEST_LIST ${name}_sample
      PROPERTIES FIXTURES_REQUIRED sample_set)
  else()
    gtest_discover_tests(${name} ${discover} TEST_LIST ${name}_plain)
  endif()
  # The environment is set after discovery: the discovery's PROPERTIES keep
  # only the first of several variables.
  set(env "ORLO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ORLO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  set(sample_env "${env};ORLO_SAMPLE_DIR=${ORLO_SAMPLE_SET_DIR}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake @ONLY CONTENT [[
foreach(test IN LISTS @name@_plain)
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "@env@")
endforeach()
foreach(test IN LISTS @name@_sample)
  set_tests_properties("${test}" PROPERTIES ENVIRONMENT "@sample_env@")
endforeach()
]])
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}_env.cmake)
endfunction()

# orlo_bench(name SOURCES... DEPS libs... [BASELINES base=regex...]): a Google
# Benchmark program. Each BASELINES pair names the benchmark that the ones
# matching the (awk) regex are measured against; `./orlo.sh bench` prints
# those ratios (tools/run-bench.sh).
function(orlo_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;BASELINES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  list(JOIN A_BASELINES "\n" pairs)
  file(WRITE ${CMAKE_BINARY_DIR}/bench-baselines/${name}.txt "${pairs}\n")
endfunction()

# Add every sub-folder that has a CMakeLists.txt, in name order.
function(orlo_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# orlo_module(name [SHARED] [FOLDERS dirs...] [DEPS libs...]): a library made of
# every .cpp under the current folder (sub-folders included), or under each of
# FOLDERS (relative to the source root), so modules grow by adding files.
function(orlo_module name)
  cmake_parse_arguments(A "SHARED" "" "DEPS;FOLDERS" ${ARGN})
  if(A_FOLDERS)
    set(sources)
    foreach(folder ${A_FOLDERS})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
    list(SORT sources)
  else()
    orlo_glob_sources(sources)
  endif()
  if(NOT sources)
    # A module with no code yet still links, so its dependants can be written.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(A_DEPS)
      target_link_libraries(${name} INTERFACE ${A_DEPS})
    endif()
    return()
  endif()
  if(A_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# Every .cpp under the current folder (sub-folders included), in name order.
macro(orlo_glob_sources out)
  file(GLOB_RECURSE ${out} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT ${out})
endmacro()

# orlo_module_tests(name DEPS libs... [TOOLS ...] [SAMPLE_SET ...]): one test
# program of every .cpp in the folder (see orlo_test).
function(orlo_module_tests name)
  orlo_glob_sources(sources)
  if(sources)
    orlo_test(${name} SOURCES ${sources} ${ARGN})
  endif()
endfunction()

# orlo_module_bench(name DEPS libs... [BASELINES ...]): one benchmark program
# of every .cpp in the folder (see orlo_bench).
function(orlo_module_bench name)
  orlo_glob_sources(sources)
  if(sources)
    orlo_bench(${name} SOURCES ${sources} ${ARGN})
  endif()
endfunction()
