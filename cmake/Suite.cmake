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

# suite_test(NAME SOURCES ... LIBS ... [SCREEN WxH]): one GoogleTest executable, registered with
# CTest. Tests run under Qt's offscreen platform (its screen WxH pixels when given, else the
# platform's own) with the test data folder in the environment.
function(suite_test name)
  if(NOT SUITE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "SCREEN" "SOURCES;LIBS" ${ARGN})
  set(qpa "offscreen")
  if(A_SCREEN MATCHES "^([0-9]+)x([0-9]+)$")
    set(screen_file ${CMAKE_BINARY_DIR}/tests/screen-${A_SCREEN}.json)
    file(WRITE ${screen_file} "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${CMAKE_MATCH_1}, \"height\": ${CMAKE_MATCH_2}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
    set(qpa "offscreen:configfile=${screen_file}")
  endif()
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
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${qpa}")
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

# suite_fuzz_target(NAME SOURCES ... LIBS ... [CORPUS dir] [MAX_LEN n]): a libFuzzer target in
# build/fuzz/, with its seed corpus folder and longest useful input (default: the script's) recorded
# for scripts/fuzz.sh.
function(suite_fuzz_target name)
  cmake_parse_arguments(A "" "CORPUS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all ${name})
  target_compile_definitions(${name} PRIVATE SUITE_TESTDATA_DIR="${SUITE_TESTDATA_DIR}")
  if(NOT A_CORPUS)
    set(A_CORPUS -)
  endif()
  if(NOT A_MAX_LEN)
    set(A_MAX_LEN -)
  endif()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzz/targets.txt "${name} ${A_CORPUS} ${A_MAX_LEN}\n")
endfunction()

# suite_embed_resources(TARGET DIR dir [LIBRARY]): embeds a folder's resource scripts (.rc, .h)
# and the files they name (.bmp, .ico, .cur, .png) into the target. A program (or test executable)
# registers them as its own resources at start-up; with LIBRARY a shared library exports them for
# LoadLibrary + AfxSetResourceHandle. Embed into the final executable or shared library, not into a
# static library (the linker would drop the registration).
set(SUITE_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)
function(suite_embed_resources target)
  cmake_parse_arguments(A "LIBRARY" "DIR" "" ${ARGN})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${A_DIR}
       ${A_DIR}/*.rc ${A_DIR}/*.h ${A_DIR}/*.bmp ${A_DIR}/*.ico ${A_DIR}/*.cur ${A_DIR}/*.png)
  list(SORT files)
  set(abs "")
  foreach(f IN LISTS files)
    list(APPEND abs ${A_DIR}/${f})
  endforeach()
  string(REPLACE ";" "|" joined "${files}")
  string(MD5 dirHash "${A_DIR}")
  string(SUBSTRING "${dirHash}" 0 8 dirHash)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources_${dirHash}.cpp)
  if(A_LIBRARY)
    set(lib ON)
  else()
    set(lib OFF)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DDIR=${A_DIR} -DFILES=${joined} -DLIBRARY=${lib} -P ${SUITE_EMBED_SCRIPT}
    DEPENDS ${abs} ${SUITE_EMBED_SCRIPT}
    COMMENT "Embedding the resources of ${A_DIR}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
