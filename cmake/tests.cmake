# The unit suite, built from the *_test.cc files beside their units, and the
# end-to-end runs of the real executable.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB_RECURSE unit_test_sources CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/platform/*_test.cc
  ${CMAKE_SOURCE_DIR}/text/*_test.cc
  ${CMAKE_SOURCE_DIR}/textio/*_test.cc
  ${CMAKE_SOURCE_DIR}/app/*_test.cc)
# The POSIX backend's own units (platform/posix_*) are built, and tested,
# only where that backend is.
if(WIN32)
  list(FILTER unit_test_sources EXCLUDE REGEX "/platform/posix_[^/]*_test\\.cc$")
endif()

add_library(hwsdup_test_support STATIC
  tests/support/test_support.cc
  tests/support/fault_injection.cc
  tests/support/small_workspace.cc
  tests/support/realistic_workspace.cc
  tests/support/strict_format.cc
  tests/support/crash_states.cc)
target_include_directories(hwsdup_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(hwsdup_test_support PUBLIC hwsdup_core GTest::gtest)

add_executable(hwsdup_tests ${unit_test_sources})
target_include_directories(hwsdup_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(hwsdup_tests PRIVATE hwsdup_test_support GTest::gtest_main)
# Where the tests find the files of the source tree; Wine sees the Linux
# file system as drive Z:.
if(CMAKE_CROSSCOMPILING)
  set(test_source_dir "Z:${CMAKE_SOURCE_DIR}")
else()
  set(test_source_dir "${CMAKE_SOURCE_DIR}")
endif()
target_compile_definitions(hwsdup_tests PRIVATE HWSDUP_SOURCE_DIR="${test_source_dir}")
target_compile_definitions(hwsdup_test_support PRIVATE HWSDUP_SOURCE_DIR="${test_source_dir}")

include(GoogleTest)
gtest_discover_tests(hwsdup_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

# End-to-end: the real executable, answers fed through a pipe.
if(CMAKE_CROSSCOMPILING)
  set(e2e_runner ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(e2e_runner "")
endif()
file(GLOB e2e_cases CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/cases/*.case)
foreach(case_file ${e2e_cases})
  get_filename_component(case_name ${case_file} NAME_WE)
  add_test(NAME e2e.${case_name}
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/e2e/run_case.sh
            ${case_file} $<TARGET_FILE:hwsdup> "${e2e_runner}")
endforeach()

# Eight runs of the real executable at once on one workspace, in four
# cases, ten rounds each.
add_test(NAME concurrency.eight_runs_at_once
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/concurrency/concurrent_runs.py
          $<TARGET_FILE:hwsdup> "${e2e_runner}" 10)

if(NOT CMAKE_CROSSCOMPILING)
  find_package(Python3 COMPONENTS Interpreter)
  if(Python3_FOUND)
    add_test(NAME messages.readable_forms
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/check_messages.py
              ${CMAKE_SOURCE_DIR}/text/messages.inc)
  endif()
endif()

# Killing the real run inside each of its system calls (POSIX only).
if(NOT WIN32)
  add_executable(hwsdup_kill_probe tests/kill/kill_probe_main.cc)
  target_link_libraries(hwsdup_kill_probe PRIVATE hwsdup_test_support)
  add_test(NAME kill.each_call
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/kill/kill_test.sh $<TARGET_FILE:hwsdup_kill_probe>)
endif()
