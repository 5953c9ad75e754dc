# The unit suite, built from the *_test.cc files beside their units, the
# end-to-end runs of the real executable and, for Windows, the check of the
# functions the shipped exe imports.
find_package(Python3 COMPONENTS Interpreter)
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(run_windows_programs ${HWSDUP_WINE_FOUND})
else()
  set(run_windows_programs TRUE)
endif()

# GoogleTest: an installed package first, else Debian's sources.
set(HWSDUP_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources, used when no installed GoogleTest package is found")
find_package(GTest QUIET)
if(NOT GTest_FOUND AND EXISTS ${HWSDUP_GTEST_SOURCE_DIR}/CMakeLists.txt)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${HWSDUP_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTest_FOUND TRUE)
endif()
if(NOT GTest_FOUND)
  if(MSVC)
    message(STATUS "GoogleTest not found: building without the unit suite")
  else()
    message(FATAL_ERROR "GoogleTest not found: install it (Debian: libgtest-dev), "
                        "or configure with -DHWSDUP_TESTS=OFF")
  endif()
endif()

# Where the tests find the files of the source tree; Wine sees the Linux
# file system as drive Z:.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(test_source_dir "Z:${CMAKE_SOURCE_DIR}")
else()
  set(test_source_dir "${CMAKE_SOURCE_DIR}")
endif()

# Tests that run a Windows program under Wine share this fixture: its setup
# starts the prefix's Wine server for the whole run, its cleanup ends it.
set(wine_properties "")
if(CMAKE_CROSSCOMPILING AND WIN32 AND HWSDUP_WINE_FOUND)
  add_test(NAME wine.start COMMAND ${CMAKE_BINARY_DIR}/wine-start)
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
  add_test(NAME wine.stop COMMAND ${CMAKE_BINARY_DIR}/wine-stop)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
  set(wine_properties PROPERTIES FIXTURES_REQUIRED wine)
endif()

if(GTest_FOUND)
  file(GLOB_RECURSE unit_test_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/*_test.cc
    ${CMAKE_SOURCE_DIR}/text/*_test.cc
    ${CMAKE_SOURCE_DIR}/textio/*_test.cc
    ${CMAKE_SOURCE_DIR}/app/*_test.cc)
  # Each backend's own units (platform/posix_*, platform/win32_*) are
  # built, and tested, only where that backend is.
  if(WIN32)
    list(FILTER unit_test_sources EXCLUDE REGEX "/platform/posix_[^/]*_test\\.cc$")
    # A program of its own: see cmake/console-tests.cmake.
    list(FILTER unit_test_sources EXCLUDE REGEX "/platform/win32_console_test\\.cc$")
  else()
    list(FILTER unit_test_sources EXCLUDE REGEX "/platform/win32_[^/]*_test\\.cc$")
  endif()

  add_library(hwsdup_test_support STATIC
    tests/support/test_support.cc
    tests/support/fault_injection.cc
    tests/support/small_workspace.cc
    tests/support/realistic_workspace.cc
    tests/support/strict_format.cc
    tests/support/crash_states.cc)
  if(WIN32)
    # Its tests run on every system; only the POSIX backend links it.
    target_sources(hwsdup_test_support PRIVATE ${CMAKE_SOURCE_DIR}/platform/copy_line.cc)
  endif()
  target_include_directories(hwsdup_test_support PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(hwsdup_test_support PUBLIC hwsdup_core GTest::gtest)
  target_compile_definitions(hwsdup_test_support PRIVATE HWSDUP_SOURCE_DIR="${test_source_dir}")

  add_executable(hwsdup_tests ${unit_test_sources})
  if(CMAKE_CROSSCOMPILING AND WIN32 AND HWSDUP_WINE_FOUND)
    set_target_properties(hwsdup_tests PROPERTIES
                          CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run-unit)
  endif()
  target_include_directories(hwsdup_tests PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(hwsdup_tests PRIVATE hwsdup_test_support GTest::gtest_main)
  target_compile_definitions(hwsdup_tests PRIVATE HWSDUP_SOURCE_DIR="${test_source_dir}")

  if(run_windows_programs)
    include(GoogleTest)
    gtest_discover_tests(hwsdup_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         ${wine_properties})
  endif()

  if(WIN32)
    include(cmake/console-tests.cmake)
  endif()
endif()

# End-to-end: the real executable, answers fed through a pipe. The cases
# lay out their workspaces with POSIX paths, or with Wine's Z: paths for a
# cross build, so they run on Linux only.
find_program(HWSDUP_BASH bash)
if(HWSDUP_BASH AND Python3_FOUND AND run_windows_programs AND NOT CMAKE_HOST_WIN32)
  # A case that needs a file another program holds finds this program
  # beside the exe.
  if(WIN32)
    add_executable(hwsdup_hold tests/launch/hold_file_win32.cc)
  endif()
  file(GLOB e2e_cases CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/cases/*.case)
  foreach(case_file ${e2e_cases})
    get_filename_component(case_name ${case_file} NAME_WE)
    add_test(NAME e2e.${case_name}
      COMMAND ${HWSDUP_BASH} ${CMAKE_SOURCE_DIR}/tests/e2e/run_case.sh
              ${case_file} ${hwsdup_exe} "${CMAKE_CROSSCOMPILING_EMULATOR}")
    # A case that needs a mount it may not make here ends with 77.
    set_tests_properties(e2e.${case_name} PROPERTIES SKIP_RETURN_CODE 77)
    if(wine_properties)
      set_tests_properties(e2e.${case_name} ${wine_properties})
    endif()
  endforeach()

  # The command lines users give the executable. A Windows exe is started
  # by a launcher with the exact line, as Explorer or cmd would send it.
  if(WIN32)
    add_executable(hwsdup_launch tests/launch/launch_win32.cc)
    set(command_line_runner "${CMAKE_CROSSCOMPILING_EMULATOR}" $<TARGET_FILE:hwsdup_launch>)
  else()
    set(command_line_runner "")
  endif()
  add_test(NAME e2e.command_lines
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/command_lines.py
            ${hwsdup_exe} ${command_line_runner})
  if(wine_properties)
    set_tests_properties(e2e.command_lines ${wine_properties})
  endif()

  # The examples of README.md and the usage notes, run by Wine's cmd at
  # the C:\ paths they name, in this tree's prefix.
  if(WIN32)
    add_test(NAME e2e.doc_examples
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/doc_examples.py
              ${hwsdup_exe} ${CMAKE_CROSSCOMPILING_EMULATOR} ${HWSDUP_WINE_PREFIX})
    set_tests_properties(e2e.doc_examples ${wine_properties})
  endif()

  # A whole duplication at the ANSI code pages 932, 1252 and 65001, each in
  # a Wine prefix of its own, with Japanese folders and a Japanese new name.
  if(WIN32)
    add_executable(hwsdup_code_page tests/launch/code_page_win32.cc)
    add_test(NAME e2e.code_pages
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/code_pages.py
              ${hwsdup_exe} ${HWSDUP_WINE} ${HWSDUP_WINESERVER} ${HWSDUP_WINE_ARCH}
              $<TARGET_FILE:hwsdup_code_page> ${CMAKE_BINARY_DIR})
    set_tests_properties(e2e.code_pages PROPERTIES TIMEOUT 600)
  endif()

  # Eight runs of the real executable at once on one workspace, in four
  # cases, ten rounds each.
  add_test(NAME concurrency.eight_runs_at_once
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/concurrency/concurrent_runs.py
            ${hwsdup_exe} "${CMAKE_CROSSCOMPILING_EMULATOR}" 10)
  if(wine_properties)
    set_tests_properties(concurrency.eight_runs_at_once ${wine_properties})
  endif()
endif()

if(NOT CMAKE_CROSSCOMPILING AND Python3_FOUND)
  add_test(NAME messages.readable_forms
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/check_messages.py
            ${CMAKE_SOURCE_DIR}/text/messages.inc)
endif()

# Every function the shipped exe imports must be on the list of those that
# Windows XP has.
if(MINGW AND CMAKE_CROSSCOMPILING AND Python3_FOUND)
  include(cmake/import-check.cmake)
endif()

# Killing the real run inside each of its system calls (POSIX only).
if(NOT WIN32 AND GTest_FOUND)
  add_executable(hwsdup_kill_probe tests/kill/kill_probe_main.cc)
  target_link_libraries(hwsdup_kill_probe PRIVATE hwsdup_test_support)
  add_test(NAME kill.each_call
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/kill/kill_test.sh $<TARGET_FILE:hwsdup_kill_probe>)
endif()
