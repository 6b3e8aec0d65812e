# Shared helpers for the project's targets: warnings, sanitizers, tests, benchmarks.

function(spotdiff_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(SPOTDIFF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

if(SPOTDIFF_SANITIZE)
  list(JOIN SPOTDIFF_SANITIZE "," _sanitizers)
  add_compile_options(-fsanitize=${_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${_sanitizers})
endif()

# spotdiff_add_library(name SOURCES ... [LIBS ...]): a library of our own code.
function(spotdiff_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  spotdiff_target_options(${name})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# Every test's temporary files go to a folder of this build, so two builds' test runs on one
# machine (two checkouts, CI beside a developer) never meet in /tmp. GoogleTest's TempDir()
# and std::filesystem::temp_directory_path() both follow TMPDIR.
set(SPOTDIFF_TEST_TMPDIR ${PROJECT_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${SPOTDIFF_TEST_TMPDIR})

# spotdiff_add_test(name SOURCES ... [LIBS ...] [LABELS ...] [SERIAL]): a GoogleTest binary whose
# cases CTest runs one by one (each in its own process, so process-wide state starts fresh).
# SERIAL: its cases run with no other test beside them, for a test that holds code to a
# real-time promise and must not be starved of the CPU by a parallel run.
function(spotdiff_add_test name)
  cmake_parse_arguments(ARG "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  spotdiff_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  set(properties ENVIRONMENT "TMPDIR=${SPOTDIFF_TEST_TMPDIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# spotdiff_add_bench(name SOURCES ... [LIBS ...]): a Google Benchmark binary, run by `make bench`.
function(spotdiff_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  spotdiff_target_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
