// Holds a file open as an editor does: to read, sharing only reading, so
// that nobody may write, move or delete it meanwhile.
//
// usage: hold_file.exe FILE READY RELEASE [share-all]
// Once FILE is open, READY is created; the file is let go when RELEASE
// appears, or after two minutes. With "share-all" it is held as a viewer
// holds it, sharing reading, writing and deleting.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

int main(int argc, char** argv) {
  if (argc != 4 && !(argc == 5 && lstrcmpA(argv[4], "share-all") == 0)) return 120;
  const DWORD share =
      argc == 5 ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : FILE_SHARE_READ;
  HANDLE held = CreateFileA(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 121;
  HANDLE ready = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (ready == INVALID_HANDLE_VALUE) return 122;
  CloseHandle(ready);
  for (int waited = 0; waited < 120000; waited += 50) {
    if (GetFileAttributesA(argv[3]) != INVALID_FILE_ATTRIBUTES) break;
    Sleep(50);
  }
  CloseHandle(held);
  return 0;
}
