# The console conversion, tested on a real console. Such a console needs a
# terminal: under Wine the tests run inside one that `script` (util-linux)
# or tests/e2e/console_run.py provides; on Windows they use the console of
# ctest. So the unit tests are a program of their own, one test for ctest,
# not discovered.
add_executable(hwsdup_console_tests ${CMAKE_SOURCE_DIR}/platform/win32_console_test.cc)
target_include_directories(hwsdup_console_tests PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(hwsdup_console_tests PRIVATE hwsdup_test_support GTest::gtest_main)

if(CMAKE_CROSSCOMPILING)
  find_program(HWSDUP_SCRIPT script)
  if(HWSDUP_WINE_FOUND AND HWSDUP_SCRIPT)
    add_test(NAME win32.console_in_a_terminal
      COMMAND sh -c "exec '${HWSDUP_SCRIPT}' -qefc \"'${CMAKE_CROSSCOMPILING_EMULATOR}' '$<TARGET_FILE:hwsdup_console_tests>'\" /dev/null </dev/null")
    set_tests_properties(win32.console_in_a_terminal PROPERTIES TIMEOUT 120 FIXTURES_REQUIRED wine)
  endif()
  # The whole dialogue of the shipped exe on a console at three code pages,
  # answers typed as a user types them.
  if(HWSDUP_WINE_FOUND AND Python3_FOUND)
    foreach(code_page 932 65001 437)
      add_test(NAME e2e.console_at_code_page_${code_page}
        COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/e2e/console_run.py
                ${CMAKE_CROSSCOMPILING_EMULATOR} ${hwsdup_exe} ${code_page})
      set_tests_properties(e2e.console_at_code_page_${code_page} PROPERTIES
                           TIMEOUT 120 FIXTURES_REQUIRED wine)
    endforeach()
  endif()
else()
  add_test(NAME win32.console_in_a_terminal COMMAND hwsdup_console_tests)
endif()
