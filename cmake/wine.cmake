# Runs the Windows programs of a cross build under Wine: wine-run, a small
# wrapper in the build tree, sets the tree's own prefix, the locale and
# WINEDEBUG, and is the CMAKE_CROSSCOMPILING_EMULATOR of the tests;
# wine-start makes the prefix and starts its server to stay up, wine-stop
# ends it; wine-run-unit runs the unit test programs, starting one again
# that Wine did not start. Sets HWSDUP_WINE_FOUND.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(wine_names wine64 wine)
  set(HWSDUP_WINE_ARCH win64)
else()
  # Only the 32-bit loader runs programs in a 32-bit prefix.
  set(wine_names wine)
  set(HWSDUP_WINE_ARCH win32)
endif()
find_program(HWSDUP_WINE NAMES ${wine_names} PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(HWSDUP_WINE NAMES ${wine_names})
find_program(HWSDUP_WINESERVER NAMES wineserver PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(HWSDUP_WINESERVER NAMES wineserver)

if(HWSDUP_WINE AND HWSDUP_WINESERVER)
  set(HWSDUP_WINE_FOUND TRUE)
  set(HWSDUP_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run-unit.in ${CMAKE_BINARY_DIR}/wine-run-unit @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-start.in ${CMAKE_BINARY_DIR}/wine-start @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-stop.in ${CMAKE_BINARY_DIR}/wine-stop @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
else()
  set(HWSDUP_WINE_FOUND FALSE)
  if(HWSDUP_TESTS)
    message(WARNING "Wine (${wine_names}) not found: the Windows programs are built, "
                    "but no test that runs them is registered.")
  endif()
endif()
