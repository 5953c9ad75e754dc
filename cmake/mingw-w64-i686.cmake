# Cross-compiles the 32-bit Windows executable with MinGW-w64.
set(HWSDUP_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# x87 arithmetic keeps excess precision, and the digit-by-digit double
# arithmetic of textToNumber then gives other results than on x64.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
