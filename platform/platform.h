// The one door to the operating system.
//
// Every system service the tool uses is an entry of SystemCalls. Each OS has
// one backend file (platform-win32.cc, platform-posix.cc) that fills the
// table with its own functions. The rest of the program calls sys().X(...)
// and never includes an OS header. Tests replace single entries of the live
// table to fake the console, skip real sleeps or make any call fail.
#ifndef HWSDUP_PLATFORM_PLATFORM_H
#define HWSDUP_PLATFORM_PLATFORM_H

#include <cstdint>
#include <string>
#include <vector>

namespace hwsdup {

// A file, console or process handle. On Win32 it carries a HANDLE, on POSIX a
// descriptor or a process id.
using SysHandle = std::intptr_t;
constexpr SysHandle kInvalidHandle = -1;

enum class StdStream { Output, Input };
enum class SeekOrigin : std::uint32_t { Begin = 0, Current = 1, End = 2 };
enum class PathKind { Missing, File, Folder };

// The access and creation values of CreateFileA, under their Win32 meaning.
constexpr std::uint32_t kGenericRead = 0x80000000u;
constexpr std::uint32_t kGenericWrite = 0x40000000u;
constexpr std::uint32_t kCreateAlways = 2;
constexpr std::uint32_t kOpenExisting = 3;
constexpr std::uint32_t kOpenAlways = 4;
constexpr std::uint32_t kInvalidFilePosition = 0xFFFFFFFFu;

// One entry directly inside a folder.
struct FolderEntry {
  std::string name;
  std::uint64_t size = 0;
  bool isFolder = false;
  // Hidden or system files, which the system folder copy leaves out.
  bool leftOutByCopy = false;
};

struct SystemCalls {
  SysHandle (*getStdHandle)(StdStream stream);

  // Opens with no sharing: while a handle holds a file, every other open of
  // it (and a copy, move or delete of it) fails.
  SysHandle (*createFile)(const char* path, std::uint32_t access,
                          std::uint32_t disposition);
  bool (*readFile)(SysHandle handle, void* buffer, std::uint32_t count,
                   std::uint32_t* done);
  bool (*writeFile)(SysHandle handle, const void* data, std::uint32_t count,
                    std::uint32_t* done);
  // Returns the new position, or kInvalidFilePosition.
  std::uint32_t (*setFilePointer)(SysHandle handle, std::int32_t distance,
                                  SeekOrigin origin);
  // Returns the size, or kInvalidFilePosition.
  std::uint32_t (*getFileSize)(SysHandle handle);
  bool (*closeHandle)(SysHandle handle);

  bool (*copyFile)(const char* from, const char* to, bool failIfExists);
  bool (*deleteFile)(const char* path);
  // Puts `from` in the place of `to` in one step, replacing it.
  bool (*moveFileReplace)(const char* from, const char* to);
  PathKind (*pathKind)(const char* path);
  // Creates one folder; its parent must exist.
  bool (*createFolder)(const char* path);
  bool (*listFolder)(const char* path, std::vector<FolderEntry>* entries);

  // Has the system shell open a file with the verb "open" in a normal
  // window. On success *process is the started process, or kInvalidHandle
  // when the shell gives none.
  bool (*shellOpen)(const char* file, SysHandle* process);
  // Waits for a process from shellOpen to end and releases its handle.
  bool (*waitForProcess)(SysHandle process);

  void (*sleep)(std::uint32_t milliseconds);
  void (*exitProcess)(std::uint32_t code);

  // CompareStringA with the system locale: 1, 2 or 3, and 0 on failure.
  int (*compareString)(const char* left, int leftLength, const char* right,
                       int rightLength);
  // CharUpperA on a zero-terminated text, in place.
  void (*charUpper)(char* text);
  // wsprintfA with one integer argument; returns the length written.
  int (*formatInteger)(char* out, const char* format, std::int32_t value);
  // Whether a byte starts a double-byte character in the ANSI code page.
  bool (*isLeadByte)(unsigned char byte);
};

// The table every call goes through.
SystemCalls& sys();
// The backend's own functions, for restoring the table or forwarding to.
const SystemCalls& nativeSystemCalls();

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_PLATFORM_H
