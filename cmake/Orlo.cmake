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

# orlo_test(name SOURCES... DEPS libs...): a GoogleTest program registered with ctest.
function(orlo_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ORLO_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "ORLO_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ORLO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# orlo_bench(name SOURCES... DEPS libs...): a Google Benchmark program.
function(orlo_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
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

# orlo_module_tests(name DEPS libs...): one test program of every .cpp in the folder.
function(orlo_module_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  orlo_glob_sources(sources)
  if(sources)
    orlo_test(${name} SOURCES ${sources} DEPS ${A_DEPS})
  endif()
endfunction()

# orlo_module_bench(name DEPS libs...): one benchmark program of every .cpp in the folder.
function(orlo_module_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  orlo_glob_sources(sources)
  if(sources)
    orlo_bench(${name} SOURCES ${sources} DEPS ${A_DEPS})
  endif()
endfunction()
