# Shared build settings and helpers of the suite.

set(SUITE_TESTDATA_DIR "${CMAKE_SOURCE_DIR}/../shared/testdata" CACHE PATH
    "Folder of the real captures and drawings used by the tests")

# Warnings for the suite's own code.
function(suite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# suite_library(NAME [STATIC|SHARED] SOURCES ... [PUBLIC_INCLUDE dirs] [LIBS ...])
# Sources may be globs' results; shared libraries hide every symbol not exported.
function(suite_library name kind)
  cmake_parse_arguments(A "" "" "SOURCES;PUBLIC_INCLUDE;LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT A_SOURCES)
    return()  # the folder has no code yet
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  suite_warnings(${name})
  if(A_PUBLIC_INCLUDE)
    target_include_directories(${name} PUBLIC ${A_PUBLIC_INCLUDE})
  endif()
  if(A_LIBS)
    target_link_libraries(${name} PUBLIC ${A_LIBS})
  endif()
  if(A_PRIVATE_LIBS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LIBS})
  endif()
  if(kind STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden
                          VISIBILITY_INLINES_HIDDEN ON)
  endif()
endfunction()

# suite_test(NAME SOURCES ... LIBS ...): one GoogleTest executable, registered with CTest.
# Tests run under Qt's offscreen platform with the test data folder in the environment.
function(suite_test name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  suite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/platform/testing)
  target_compile_definitions(${name} PRIVATE
    SUITE_TESTDATA_DIR="${SUITE_TESTDATA_DIR}"
    SUITE_BIN_DIR="${SUITE_BIN_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# suite_bench(NAME SOURCES ... LIBS ...): a Google Benchmark executable in build/bench/.
function(suite_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  suite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE SUITE_TESTDATA_DIR="${SUITE_TESTDATA_DIR}")
endfunction()

# suite_fuzz_target(NAME SOURCES ... LIBS ... [CORPUS dir]): a libFuzzer target in build/fuzz/,
# with its seed corpus folder recorded for scripts/fuzz.sh.
function(suite_fuzz_target name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all ${name})
  target_compile_definitions(${name} PRIVATE SUITE_TESTDATA_DIR="${SUITE_TESTDATA_DIR}")
  if(A_CORPUS)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${name} ${A_CORPUS}\n")
  else()
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${name} -\n")
  endif()
endfunction()
