# The MinGW-w64 cross toolchain, shared by mingw-w64-x86_64.cmake and
# mingw-w64-i686.cmake, which set HWSDUP_MINGW_TRIPLET and the processor.
set(CMAKE_SYSTEM_NAME Windows)

# The thread model of the compiler and its runtime. GoogleTest needs
# std::mutex, which only the posix-threads runtime has; but that runtime
# makes every exe import GetTickCount64, which Windows XP lacks. So the
# test trees use posix and the shipped exe is built with win32.
set(HWSDUP_MINGW_THREADS posix CACHE STRING
    "MinGW-w64 thread model: posix (the unit suite) or win32 (the shipped exe)")
set_property(CACHE HWSDUP_MINGW_THREADS PROPERTY STRINGS posix win32)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HWSDUP_MINGW_TRIPLET HWSDUP_MINGW_THREADS)

set(CMAKE_C_COMPILER ${HWSDUP_MINGW_TRIPLET}-gcc-${HWSDUP_MINGW_THREADS})
set(CMAKE_CXX_COMPILER ${HWSDUP_MINGW_TRIPLET}-g++-${HWSDUP_MINGW_THREADS})
set(CMAKE_RC_COMPILER ${HWSDUP_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${HWSDUP_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A static executable needs no MinGW DLLs, on Windows or under Wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
