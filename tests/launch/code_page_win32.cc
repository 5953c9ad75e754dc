// Prints the ANSI and OEM code pages the system reports, as "1252 437", so
// that a test can tell which code page its Wine prefix runs at.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

int main() {
  std::printf("%u %u\n", GetACP(), GetOEMCP());
  return 0;
}
