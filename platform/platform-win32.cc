// Win32 backend: each entry is the documented system call. Every path is
// code page 932 bytes, converted here to UTF-16 for the W call, so that the
// tool works the same at any ANSI code page (932, 1252, 65001); a path that
// comes back is converted to code page 932 without best fit.
#include "platform/platform.h"

#include "platform/batch_command_line.h"
#include "platform/path_characters.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

namespace hwsdup {
namespace {

HANDLE toHandle(SysHandle h) { return reinterpret_cast<HANDLE>(h); }
SysHandle fromHandle(HANDLE h) { return reinterpret_cast<SysHandle>(h); }

// The code page of the tool's texts and of the users' files and names.
constexpr UINT kTextCodePage = 932;
// Stands in for a typed character that code page 932 lacks: a control
// byte, which the checks of an answer refuse.
constexpr char kLostCharacter[] = "\x1A";
// The consoles of XP and 7 refuse one WriteConsoleW of much more than 64 KB.
constexpr std::size_t kConsoleWriteLimit = 8192;

// The flushes of many files are issued from this many threads at most: each
// flush waits for the medium, and the waits overlap.
constexpr std::size_t kFlushThreads = 8;

// The work of one flushFiles call, shared by its threads: each takes the
// next file until none is left or one has failed.
struct FlushWork {
  const std::vector<std::wstring>* paths;
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> firstFailed;
  // The error of each file that failed, by index: a thread's last error is
  // its own, and the caller's reason is that of the first failed file.
  std::vector<DWORD> errors;
};

bool flushOneFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool flushed = FlushFileBuffers(file) != FALSE;
  return CloseHandle(file) != FALSE && flushed;
}

// Only system calls in here: the threads use nothing of the C runtime.
DWORD WINAPI flushFromQueue(LPVOID parameter) {
  FlushWork& work = *static_cast<FlushWork*>(parameter);
  const std::size_t count = work.paths->size();
  for (;;) {
    // After a failure no further file is started; those already started
    // all have lower indices than any not yet taken.
    if (work.firstFailed.load() != count) break;
    std::size_t index = work.next.fetch_add(1);
    if (index >= count) break;
    if (!flushOneFile((*work.paths)[index])) {
      work.errors[index] = GetLastError();
      std::size_t seen = work.firstFailed.load();
      while (index < seen && !work.firstFailed.compare_exchange_weak(seen, index)) {
      }
    }
  }
  return 0;
}

bool isConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != FALSE;
}

// A path for the W calls: its bytes are code page 932, whatever the ANSI
// code page is ("\x95\x5c" is the kanji "hyou", not a backslash).
std::wstring widePath(const std::string& path) {
  if (path.empty()) return std::wstring();
  const int length = static_cast<int>(path.size());
  int units = MultiByteToWideChar(kTextCodePage, 0, path.data(), length, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(kTextCodePage, 0, path.data(), length, &wide[0], units);
  return wide;
}

// A path the system gives back, as code page 932 bytes. A character that
// code page lacks would turn into a look-alike that names another file
// ("caf\u00e9" as "cafe"): such a path is refused (false, with
// ERROR_NO_UNICODE_TRANSLATION).
bool narrowPath(const wchar_t* wide, std::size_t length, std::string* path) {
  if (length == 0) {
    path->clear();
    return true;
  }
  BOOL lost = FALSE;
  const int units = static_cast<int>(length);
  const int bytes = WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, wide, units, nullptr,
                                        0, nullptr, &lost);
  if (bytes <= 0 || lost) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return false;
  }
  path->assign(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, wide, units, &(*path)[0], bytes,
                      nullptr, nullptr);
  return true;
}

// A verbatim path (\\?\C:\x, \\?\UNC\server\share) without its prefix, as
// the calls that read names take it: Wine's GetLongPathNameW gives a
// verbatim path back unchanged, short names and all. `prefix` receives
// what was taken off ("\\?\" or "\\?\UNC\", then "\\" stands for it).
std::wstring withoutVerbatimPrefix(const std::wstring& path, std::wstring* prefix) {
  prefix->clear();
  if (path.compare(0, 4, L"\\\\?\\") != 0) return path;
  if (path.size() >= 8 && (path[4] == L'U' || path[4] == L'u') &&
      (path[5] == L'N' || path[5] == L'n') && (path[6] == L'C' || path[6] == L'c') &&
      path[7] == L'\\') {
    *prefix = path.substr(0, 8);
    return L"\\\\" + path.substr(8);
  }
  *prefix = path.substr(0, 4);
  return path.substr(4);
}

bool isWideSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The entry of `folder` by its exact name, the UTF-16 units listFolder
// gave as bytes.
std::wstring entryPath(const char* folder, const FolderEntry& entry) {
  std::wstring path = widePath(folder);
  if (!path.empty() && !isWideSeparator(path.back())) path += L'\\';
  std::wstring name(entry.exactName.size() / sizeof(wchar_t), L'\0');
  if (!name.empty()) std::memcpy(&name[0], entry.exactName.data(), name.size() * sizeof(wchar_t));
  return path + name;
}

// A name or a text as the tool shows it, in code page 932: a character
// that code page lacks becomes '?', not a look-alike ("cafe.c" would name
// another file).
std::string shownName(const std::wstring& name) {
  const int length = static_cast<int>(name.size());
  if (length == 0) return std::string();
  int bytes = WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, name.data(), length,
                                  nullptr, 0, "?", nullptr);
  if (bytes <= 0) return std::string(name.size(), '?');
  std::string shown(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, name.data(), length, &shown[0], bytes,
                      "?", nullptr);
  return shown;
}

// Flushes the files from up to kFlushThreads threads; see flushFiles.
bool flushWidePaths(const std::vector<std::wstring>& paths, std::size_t* failedAt) {
  *failedAt = 0;
  FlushWork work;
  work.paths = &paths;
  work.firstFailed = paths.size();
  work.errors.assign(paths.size(), 0);
  // This thread is one of the flushing threads; a thread that cannot be
  // started leaves its share to the others.
  const std::size_t threadCount = paths.size() < kFlushThreads ? paths.size() : kFlushThreads;
  HANDLE threads[kFlushThreads];
  DWORD started = 0;
  for (std::size_t i = 1; i < threadCount; ++i) {
    HANDLE thread = CreateThread(nullptr, 0, flushFromQueue, &work, 0, nullptr);
    if (thread) threads[started++] = thread;
  }
  flushFromQueue(&work);
  for (DWORD i = 0; i < started; ++i) {
    WaitForSingleObject(threads[i], INFINITE);
    CloseHandle(threads[i]);
  }
  if (work.firstFailed.load() == paths.size()) return true;
  *failedAt = work.firstFailed.load();
  SetLastError(work.errors[*failedAt]);
  return false;
}

}  // namespace

namespace backend {

SysHandle getStdHandle(StdStream stream) {
  return fromHandle(GetStdHandle(stream == StdStream::Output
                                     ? STD_OUTPUT_HANDLE
                                     : STD_INPUT_HANDLE));
}

// Another run's held-workspace look (canReplace) holds the file with
// DELETE access, sharing only that, for a moment: an open to read or to
// copy that meets it is tried again a few times, 5 ms apart, so that runs
// at once never fail on each other's look.
constexpr int kLookWaits = 20;
constexpr DWORD kLookWaitStep = 5;

template <typename Open>
bool retriedPastALook(Open open) {
  for (int wait = 0;; ++wait) {
    if (open()) return true;
    if (wait == kLookWaits || GetLastError() != ERROR_SHARING_VIOLATION) return false;
    Sleep(kLookWaitStep);
  }
}

SysHandle createFile(const char* path, std::uint32_t access,
                        std::uint32_t disposition) {
  // A file opened only to read may be read by others meanwhile (another
  // run listing the same workspace); nobody may change it.
  const std::wstring wide = widePath(path);
  const DWORD share = access == GENERIC_READ ? FILE_SHARE_READ : 0;
  HANDLE file = INVALID_HANDLE_VALUE;
  auto open = [&] {
    file = CreateFileW(wide.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    // A reading open that also shares deletion gets past a handle that has
    // DELETE access and shares reading; it is one only when nothing else is
    // in its way, a writer or a program that shares no reading.
    if (file == INVALID_HANDLE_VALUE && share != 0 && GetLastError() == ERROR_SHARING_VIOLATION)
      file = CreateFileW(wide.c_str(), access, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                         disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file != INVALID_HANDLE_VALUE;
  };
  if (share != 0)
    retriedPastALook(open);
  else
    open();
  return fromHandle(file);
}

bool commandLineArguments(std::vector<std::string>* arguments) {
  arguments->clear();
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!split) return false;
  bool converted = true;
  // The first is the program's own name.
  for (int i = 1; i < count && converted; ++i) {
    const int length = static_cast<int>(std::wcslen(split[i]));
    std::string bytes(static_cast<std::size_t>(length) * 2 + 1, '\0');
    // No best fit, as for typed answers: a character that code page 932
    // lacks must not become a look-alike.
    int made = length == 0 ? 0
                           : WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, split[i],
                                                 length, &bytes[0], static_cast<int>(bytes.size()),
                                                 kLostCharacter, nullptr);
    converted = length == 0 || made > 0;
    bytes.resize(static_cast<std::size_t>(made));
    arguments->push_back(bytes);
  }
  LocalFree(split);
  if (!converted) arguments->clear();
  return converted;
}

bool isConsole(SysHandle h) { return isConsoleHandle(toHandle(h)); }

std::uint32_t consoleProcessCount() {
  DWORD processes[4];
  return GetConsoleProcessList(processes, 4);
}

bool readFile(SysHandle h, void* buffer, std::uint32_t count,
                 std::uint32_t* done) {
  DWORD got = 0;
  BOOL ok = ReadFile(toHandle(h), buffer, count, &got, nullptr);
  *done = got;
  return ok != FALSE;
}

bool writeFile(SysHandle h, const void* data, std::uint32_t count, std::uint32_t* done);

// A console shows UTF-16 whatever its code page, so the text goes to it
// converted; a pipe or a file gets the bytes.
bool writeConsole(SysHandle h, const void* text, std::uint32_t count,
                  std::uint32_t* done) {
  *done = 0;
  HANDLE handle = toHandle(h);
  if (!isConsoleHandle(handle)) return writeFile(h, text, count, done);
  if (count == 0) return true;
  if (count > 0x3FFFFFFFu) return false;
  const char* bytes = static_cast<const char*>(text);
  const int length = static_cast<int>(count);
  int units = MultiByteToWideChar(kTextCodePage, 0, bytes, length, nullptr, 0);
  if (units <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(kTextCodePage, 0, bytes, length, &wide[0], units);
  // Code page 932 has no character outside the BMP, so no piece splits a
  // surrogate pair.
  for (std::size_t start = 0; start < wide.size();) {
    std::size_t piece = wide.size() - start;
    if (piece > kConsoleWriteLimit) piece = kConsoleWriteLimit;
    DWORD put = 0;
    if (!WriteConsoleW(handle, wide.data() + start, static_cast<DWORD>(piece), &put,
                       nullptr) ||
        put == 0)
      return false;
    start += put;
  }
  *done = count;
  return true;
}

// A console gives what was typed as UTF-16 whatever its code page; it
// arrives here as code page 932. A pipe or a file gives its bytes.
bool readConsole(SysHandle h, void* buffer, std::uint32_t count,
                 std::uint32_t* done) {
  *done = 0;
  HANDLE handle = toHandle(h);
  if (!isConsoleHandle(handle)) return readFile(h, buffer, count, done);
  // One UTF-16 unit becomes at most two bytes; what is not read now stays
  // in the console for the next read.
  const DWORD units = count / 2;
  if (units == 0) return false;
  std::wstring typed(units, L'\0');
  DWORD got = 0;
  if (!ReadConsoleW(handle, &typed[0], units, &got, nullptr)) return false;
  // Ctrl+Z at the start ends the input, as ReadFile makes it on a console.
  if (got == 0 || typed[0] == 0x1A) return true;
  // No best fit: a character that code page 932 lacks must not become a
  // look-alike that the user did not type.
  int bytes = WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, typed.data(),
                                  static_cast<int>(got), static_cast<char*>(buffer),
                                  static_cast<int>(count), kLostCharacter, nullptr);
  if (bytes <= 0) return false;
  *done = static_cast<std::uint32_t>(bytes);
  return true;
}

// A write that comes up short is continued, so that a full medium fails
// the write with its own error (a short write leaves the error of some
// earlier call, "the file exists" after CREATE_ALWAYS); one that writes
// nothing and gives no reason is taken for a full medium.
bool writeFile(SysHandle h, const void* data, std::uint32_t count,
                  std::uint32_t* done) {
  *done = 0;
  const char* bytes = static_cast<const char*>(data);
  do {
    DWORD put = 0;
    if (!WriteFile(toHandle(h), bytes + *done, count - *done, &put, nullptr)) return false;
    if (put == 0 && count != 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    *done += put;
  } while (*done < count);
  return true;
}

std::uint32_t setFilePointer(SysHandle h, std::int32_t distance,
                                SeekOrigin origin) {
  return SetFilePointer(toHandle(h), distance, nullptr,
                        static_cast<DWORD>(origin));
}

std::uint32_t getFileSize(SysHandle h) {
  return GetFileSize(toHandle(h), nullptr);
}

bool flushFile(SysHandle h) { return FlushFileBuffers(toHandle(h)) != FALSE; }

bool flushFiles(const std::vector<std::string>& paths, std::size_t* failedAt) {
  std::vector<std::wstring> wide;
  for (const std::string& path : paths) wide.push_back(widePath(path));
  return flushWidePaths(wide, failedAt);
}

bool flushFolderEntries(const char* folder, const std::vector<FolderEntry>& entries,
                        std::size_t* failedAt) {
  std::vector<std::wstring> wide;
  for (const FolderEntry& entry : entries) wide.push_back(entryPath(folder, entry));
  return flushWidePaths(wide, failedAt);
}

bool closeHandle(SysHandle h) { return CloseHandle(toHandle(h)) != FALSE; }

bool copyFile(const char* from, const char* to, bool failIfExists) {
  const std::wstring source = widePath(from), target = widePath(to);
  return retriedPastALook([&] {
    return CopyFileW(source.c_str(), target.c_str(), failIfExists ? TRUE : FALSE) != FALSE;
  });
}

bool deleteFile(const char* path) { return DeleteFileW(widePath(path).c_str()) != FALSE; }

bool deleteFolderEntry(const char* folder, const FolderEntry& entry) {
  if (DeleteFileW(entryPath(folder, entry).c_str())) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool moveFileReplace(const char* from, const char* to, std::uint32_t flags) {
  static_assert(kMoveReplaceExisting == MOVEFILE_REPLACE_EXISTING &&
                    kMoveWriteThrough == MOVEFILE_WRITE_THROUGH,
                "the flags are MoveFileExW's");
  return MoveFileExW(widePath(from).c_str(), widePath(to).c_str(), flags) != FALSE;
}

PathKind pathKind(const char* path) {
  DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A name that cannot exist is missing too; anything else (a refused
    // lookup, an unreachable share) leaves it unknown.
    switch (GetLastError()) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
      case ERROR_BAD_PATHNAME:
      case ERROR_INVALID_DRIVE:
        return PathKind::Missing;
      default:
        return PathKind::Unknown;
    }
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder
                                                 : PathKind::File;
}

bool isReadOnly(const char* path) {
  DWORD attributes = GetFileAttributesW(widePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// A current folder whose name code page 932 lacks cannot make a full path
// the tool could name: refused.
bool fullPathName(const char* path, std::string* full) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  std::vector<wchar_t> buffer(32768);
  DWORD length =
      GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
  if (length == 0 || length >= buffer.size()) return false;
  return narrowPath(buffer.data(), length, full);
}

// A verbatim path is lengthened without its prefix and given back with
// it: \\?\C:\PROGRA~1\ws is \\?\C:\Program Files\ws.
bool longPathName(const char* path, std::string* full) {
  std::wstring prefix;
  const std::wstring wide = withoutVerbatimPrefix(widePath(path), &prefix);
  if (wide.empty()) return false;
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetLongPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return false;
  std::wstring lengthened(buffer.data(), length);
  if (!prefix.empty()) lengthened = prefix + lengthened.substr(prefix.size() == 8 ? 2 : 0);
  // A long name code page 932 lacks ("caf\u00e9") would come back as a
  // look-alike ("cafe") that names another folder: the path stays as given.
  return narrowPath(lengthened.data(), lengthened.size(), full);
}

Replaceable canReplace(const char* path) {
  // A replacement fails while any other handle reads or writes the file,
  // also one that shares deleting (FILE_SHARE_DELETE): the look shares
  // only deleting, so that such a handle is found as well. It is in the way
  // of another program's open for that one moment only.
  HANDLE file = CreateFileW(widePath(path).c_str(), DELETE, FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_SHARING_VIOLATION ? Replaceable::Held : Replaceable::Unknown;
  CloseHandle(file);
  return Replaceable::Yes;
}

bool finalPath(const char* path, std::string* resolved) {
  *resolved = path;
  const std::wstring widened = widePath(path);
  const DWORD attributes = GetFileAttributesW(widened.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return true;
  // Windows XP has no GetFinalPathNameByHandleW: the exe must still load
  // there, so it is looked up when it is needed.
  using GetFinalPath = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const FARPROC found = kernel ? GetProcAddress(kernel, "GetFinalPathNameByHandleW") : nullptr;
  if (!found) return false;
  GetFinalPath getFinalPath;
  static_assert(sizeof getFinalPath == sizeof found, "a function pointer");
  std::memcpy(&getFinalPath, &found, sizeof getFinalPath);
  HANDLE file = CreateFileW(widened.c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::vector<wchar_t> buffer(32768);
  // FILE_NAME_NORMALIZED | VOLUME_NAME_DOS: "\\?\C:\ws\ws01.hws".
  const DWORD length = getFinalPath(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
  CloseHandle(file);
  if (length == 0 || length >= buffer.size()) return false;
  std::wstring wide(buffer.data(), length);
  if (wide.compare(0, 8, L"\\\\?\\UNC\\") == 0)
    wide = L"\\\\" + wide.substr(8);
  else if (wide.compare(0, 4, L"\\\\?\\") == 0)
    wide = wide.substr(4);
  // A target code page 932 cannot name is not followed.
  std::string converted;
  if (!narrowPath(wide.data(), wide.size(), &converted)) return false;
  *resolved = converted;
  return true;
}

bool freeSpace(const char* path, std::uint64_t* bytes, std::uint32_t* unit) {
  *bytes = 0;
  *unit = 4096;
  const std::wstring wide = widePath(path);
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) return false;
  *bytes = available.QuadPart;
  // GetDiskFreeSpaceW takes only a volume's root ("C:\", "\\server\share\").
  wchar_t root[MAX_PATH + 1];
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (GetVolumePathNameW(wide.c_str(), root, MAX_PATH + 1) &&
      GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
      sectorsPerCluster * bytesPerSector > 0)
    *unit = sectorsPerCluster * bytesPerSector;
  return true;
}

// A temporary folder whose name code page 932 lacks is refused.
bool tempFolder(std::string* folder) {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return false;
  return narrowPath(buffer, length, folder);
}

std::uint32_t lastSystemError() { return GetLastError(); }

std::string systemErrorText(std::uint32_t code) {
  // In the system's language, as the user reads the rest of the system;
  // a system without that language's texts gives the default ones. The
  // text is code page 932, as the tool's own; a character that code page
  // lacks is a '?'.
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  wchar_t buffer[1024];
  const DWORD size = sizeof buffer / sizeof buffer[0];
  DWORD length = FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT),
                                buffer, size, nullptr);
  if (length == 0) length = FormatMessageW(flags, nullptr, code, 0, buffer, size, nullptr);
  std::string text = shownName(std::wstring(buffer, length < size ? length : 0));
  // One line: the texts end in CR LF, and a few hold more than one line.
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) {
    char number[32];
    wsprintfA(number, "error %lu", static_cast<unsigned long>(code));
    text = number;
  }
  return text;
}

bool removeFolder(const char* path) { return RemoveDirectoryW(widePath(path).c_str()) != FALSE; }

bool createFolder(const char* path) {
  return CreateDirectoryW(widePath(path).c_str(), nullptr) != FALSE;
}

bool listFolder(const char* path, std::vector<FolderEntry>* entries) {
  entries->clear();
  // The W calls: a name that code page 932 cannot hold is still found by
  // its exact name.
  std::wstring pattern = widePath(path);
  if (!pattern.empty() && !isWideSeparator(pattern.back())) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    FolderEntry entry;
    entry.name = shownName(name);
    entry.exactName.assign(reinterpret_cast<const char*>(name.data()),
                           name.size() * sizeof(wchar_t));
    entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                 found.nFileSizeLow;
    entry.isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.leftOutByCopy =
        (found.dwFileAttributes &
         (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    entries->push_back(entry);
  } while (FindNextFileW(search, &found));
  bool complete = GetLastError() == ERROR_NO_MORE_FILES;
  FindClose(search);
  return complete;
}

// The environment of this process with the copy's own entries put in:
// `entries` replace any of the same name, and COPYCMD goes, so that a
// preset /-Y cannot bring back the question whether to overwrite. A block
// of NAME=value strings, each ending in a zero, and one zero more.
std::wstring copyEnvironment(const std::vector<std::wstring>& entries) {
  auto nameOf = [](const std::wstring& entry) {
    // A name may start with '=' ("=C:=C:\\ws01", the current folder of C:).
    const std::size_t equals = entry.find(L'=', 1);
    std::wstring name = entry.substr(0, equals);
    for (wchar_t& c : name)
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return name;
  };
  std::vector<std::wstring> dropped = {L"COPYCMD"};
  for (const std::wstring& entry : entries) dropped.push_back(nameOf(entry));
  std::wstring block;
  if (wchar_t* current = GetEnvironmentStringsW()) {
    for (const wchar_t* at = current; *at; at += std::wcslen(at) + 1) {
      const std::wstring entry = at;
      bool keep = true;
      for (const std::wstring& name : dropped)
        if (nameOf(entry) == name) keep = false;
      if (keep) block += entry + L'\0';
    }
    FreeEnvironmentStringsW(current);
  }
  for (const std::wstring& entry : entries) block += entry + L'\0';
  block += L'\0';
  return block;
}

// Wine's cmd (8.0) reads a variable's value again once it has put it in
// the line, so that "C:\100%\m" would lose its percent sign; there each
// percent sign of a value is doubled, which that second reading makes one
// again. Windows' cmd puts a value in as it is.
bool valuesAreReadAgain() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring asValue(const std::wstring& text) {
  if (!valuesAreReadAgain()) return text;
  std::wstring value;
  for (wchar_t c : text) {
    value += c;
    if (c == L'%') value += L'%';
  }
  return value;
}

bool shellOpen(const char* file, const char* from, const char* to, SysHandle* process) {
  *process = kInvalidHandle;
  wchar_t system[MAX_PATH + 1];
  UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
  if (length == 0 || length > MAX_PATH) return false;
  const std::wstring systemFolder(system, length);
  const std::wstring interpreter = systemFolder + L"\\cmd.exe";
  std::string interpreterPath, systemPath, folderPath;
  if (!narrowPath(interpreter.data(), interpreter.size(), &interpreterPath) ||
      !narrowPath(systemFolder.data(), systemFolder.size(), &systemPath))
    return false;
  // CreateProcessW takes the folder as it is; Wine's ShellExecuteEx expands
  // variables in it.
  std::wstring commandLine =
      widePath(batchCommandLine(interpreterPath, file, systemPath, &folderPath));
  const std::wstring folder = widePath(folderPath);
  // The batch file's line names the system's own xcopy and the two paths
  // through these variables, so that it stays ASCII and reads the same at
  // any code page, and no program of the current folder runs in its place.
  std::wstring environment = copyEnvironment({L"HWSDUP_XCOPY=" + systemFolder + L"\\xcopy.exe",
                                              L"HWSDUP_FROM=" + asValue(widePath(from)),
                                              L"HWSDUP_TO=" + asValue(widePath(to))});
  // A console window of its own, shown normally, as the shell's "open"
  // gives a batch file.
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessW(interpreter.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, &environment[0],
                      folder.empty() ? nullptr : folder.c_str(), &startup, &started))
    return false;
  CloseHandle(started.hThread);
  *process = fromHandle(started.hProcess);
  return true;
}

bool waitForProcess(SysHandle process, std::uint32_t* exitStatus) {
  *exitStatus = 0;
  if (process == kInvalidHandle || process == 0) return false;
  DWORD status = 0;
  bool waited =
      WaitForSingleObject(toHandle(process), INFINITE) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(toHandle(process), &status) != FALSE;
  CloseHandle(toHandle(process));
  *exitStatus = status;
  return waited;
}

void sleep(std::uint32_t milliseconds) { Sleep(milliseconds); }

void exitProcess(std::uint32_t code) { ExitProcess(code); }

void foldCase(char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    const BYTE lead = static_cast<BYTE>(text[i]);
    if (lead < 0x80) {
      if (lead >= 'a' && lead <= 'z') text[i] = static_cast<char>(lead - 'a' + 'A');
      continue;
    }
    if (!IsDBCSLeadByteEx(kTextCodePage, lead) || i + 1 == length) continue;
    WCHAR wide[2];
    if (MultiByteToWideChar(kTextCodePage, MB_ERR_INVALID_CHARS, text + i, 2, wide, 2) == 1) {
      CharUpperBuffW(wide, 1);
      char back[4];
      BOOL lost = FALSE;
      if (WideCharToMultiByte(kTextCodePage, WC_NO_BEST_FIT_CHARS, wide, 1, back, sizeof back,
                              nullptr, &lost) == 2 &&
          !lost && IsDBCSLeadByteEx(kTextCodePage, static_cast<BYTE>(back[0]))) {
        text[i] = back[0];
        text[i + 1] = back[1];
      }
    }
    ++i;
  }
}

bool isLeadByte(unsigned char byte) { return IsDBCSLeadByteEx(kTextCodePage, byte) != FALSE; }

}  // namespace backend

void rememberProgramArguments(int, char**) {}

const SystemCalls& nativeSystemCalls() {
  static const SystemCalls calls = {HWSDUP_SYSTEM_CALLS(HWSDUP_BACKEND_ENTRY)};
  return calls;
}

std::string exactNameInFolder(const FolderEntry& folder, const FolderEntry& entry) {
  const wchar_t separator = L'\\';
  return folder.exactName +
         std::string(reinterpret_cast<const char*>(&separator), sizeof separator) +
         entry.exactName;
}

}  // namespace hwsdup
