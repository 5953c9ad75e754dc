# The shipped hwsdup.exe of a Windows test tree. The tree's own compiler has
# the posix-threads runtime that GoogleTest needs, but an exe built with it
# imports GetTickCount64 and does not load on Windows XP. So the exe is
# built in the subtree shipped/, by the same toolchain with the win32-threads
# runtime, and copied here as hwsdup.exe, the one the end-to-end runs use.
include(ExternalProject)
set(hwsdup_exe ${CMAKE_BINARY_DIR}/hwsdup.exe)
ExternalProject_Add(hwsdup
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/shipped
  PREFIX ${CMAKE_BINARY_DIR}/shipped-steps
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
             -DHWSDUP_MINGW_THREADS=win32
             -DHWSDUP_TESTS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target hwsdup
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different <BINARY_DIR>/hwsdup.exe ${hwsdup_exe}
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${hwsdup_exe}
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)
