// Win32 backend: each entry is the documented system call, with the
// arguments the tool has always passed.
#include "platform/platform.h"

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

// A path for the W calls, its bytes read as the A calls read them: in the
// ANSI code page.
std::wstring widePath(const std::string& path) {
  if (path.empty()) return std::wstring();
  const int length = static_cast<int>(path.size());
  int units = MultiByteToWideChar(CP_ACP, 0, path.data(), length, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), length, &wide[0], units);
  return wide;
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

// A name as the tool shows it: a character that the ANSI code page lacks
// becomes '?', not a look-alike ("cafe.c" would name another file).
std::string shownName(const std::wstring& name) {
  const int length = static_cast<int>(name.size());
  int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), length, nullptr, 0,
                                  "?", nullptr);
  if (bytes <= 0) return std::string(name.size(), '?');
  std::string shown(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name.data(), length, &shown[0], bytes, "?",
                      nullptr);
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

SysHandle createFile(const char* path, std::uint32_t access,
                        std::uint32_t disposition) {
  // A file opened only to read may be read by others meanwhile (another
  // run listing the same workspace); nobody may change it.
  DWORD share = access == GENERIC_READ ? FILE_SHARE_READ : 0;
  return fromHandle(CreateFileA(path, access, share, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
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
  return CopyFileA(from, to, failIfExists ? TRUE : FALSE) != FALSE;
}

bool deleteFile(const char* path) { return DeleteFileA(path) != FALSE; }

bool deleteFolderEntry(const char* folder, const FolderEntry& entry) {
  if (DeleteFileW(entryPath(folder, entry).c_str())) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool moveFileReplace(const char* from, const char* to, std::uint32_t flags) {
  static_assert(kMoveReplaceExisting == MOVEFILE_REPLACE_EXISTING &&
                    kMoveWriteThrough == MOVEFILE_WRITE_THROUGH,
                "the flags are MoveFileExA's");
  return MoveFileExA(from, to, flags) != FALSE;
}

PathKind pathKind(const char* path) {
  DWORD attributes = GetFileAttributesA(path);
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
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

bool fullPathName(const char* path, std::string* full) {
  char buffer[MAX_PATH * 4];
  DWORD length = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
  if (length == 0 || length >= sizeof buffer) return false;
  full->assign(buffer, length);
  return true;
}

bool longPathName(const char* path, std::string* full) {
  const std::wstring wide = widePath(path);
  if (wide.empty()) return false;
  std::vector<wchar_t> buffer(32768);
  const DWORD length =
      GetLongPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
  if (length == 0 || length >= buffer.size()) return false;
  // A long name the ANSI code page lacks ("caf\u00e9") would come back as a
  // look-alike ("cafe") that names another folder: the path stays as given.
  BOOL lost = FALSE;
  const int units = static_cast<int>(length);
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, buffer.data(), units,
                                        nullptr, 0, nullptr, &lost);
  if (bytes <= 0 || lost) return false;
  full->assign(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, buffer.data(), units, &(*full)[0], bytes,
                      nullptr, nullptr);
  return true;
}

Replaceable canReplace(const char* path) {
  // A replacement fails while any other handle reads or writes the file,
  // also one that shares deleting (FILE_SHARE_DELETE): the look shares
  // only deleting, so that such a handle is found as well. It is in the way
  // of another program's open for that one moment only.
  HANDLE file = CreateFileA(path, DELETE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError() == ERROR_SHARING_VIOLATION ? Replaceable::Held : Replaceable::Unknown;
  CloseHandle(file);
  return Replaceable::Yes;
}

bool finalPath(const char* path, std::string* resolved) {
  *resolved = path;
  const DWORD attributes = GetFileAttributesA(path);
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
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
  // A target the ANSI code page cannot name is not followed.
  BOOL lost = FALSE;
  const int units = static_cast<int>(wide.size());
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, nullptr,
                                        0, nullptr, &lost);
  if (bytes <= 0 || lost) return false;
  std::string converted(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), units, &converted[0], bytes,
                      nullptr, nullptr);
  *resolved = converted;
  return true;
}

bool freeSpace(const char* path, std::uint64_t* bytes, std::uint32_t* unit) {
  *bytes = 0;
  *unit = 4096;
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(path, &available, nullptr, nullptr)) return false;
  *bytes = available.QuadPart;
  // GetDiskFreeSpaceA takes only a volume's root ("C:\", "\\server\share\").
  char root[MAX_PATH + 1];
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
  if (GetVolumePathNameA(path, root, sizeof root) &&
      GetDiskFreeSpaceA(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters) &&
      sectorsPerCluster * bytesPerSector > 0)
    *unit = sectorsPerCluster * bytesPerSector;
  return true;
}

bool tempFolder(std::string* folder) {
  char buffer[MAX_PATH + 1];
  DWORD length = GetTempPathA(sizeof buffer, buffer);
  if (length == 0 || length >= sizeof buffer) return false;
  folder->assign(buffer, length);
  return true;
}

std::uint32_t lastSystemError() { return GetLastError(); }

std::string systemErrorText(std::uint32_t code) {
  // In the system's language, as the user reads the rest of the system;
  // a system without that language's texts gives the default ones.
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  char buffer[1024];
  DWORD length = FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT),
                                buffer, sizeof buffer, nullptr);
  if (length == 0)
    length = FormatMessageA(flags, nullptr, code, 0, buffer, sizeof buffer, nullptr);
  std::string text(buffer, length < sizeof buffer ? length : 0);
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

bool removeFolder(const char* path) { return RemoveDirectoryA(path) != FALSE; }

bool createFolder(const char* path) {
  return CreateDirectoryA(path, nullptr) != FALSE;
}

bool listFolder(const char* path, std::vector<FolderEntry>* entries) {
  entries->clear();
  // The W calls: a name that the ANSI code page cannot hold comes back from
  // the A calls as a look-alike that opens nothing.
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

bool shellOpen(const char* file, SysHandle* process) {
  *process = kInvalidHandle;
  // The command interpreter expands a defined variable's name between
  // percent signs anywhere in its command line, the batch file's path too
  // (a%PATH%b): it is started in the batch file's folder and given the
  // name alone, after a dot and a backslash, which keep "copy.bat" from
  // being read as the interpreter's own COPY. CreateProcessA takes the
  // folder as it is; Wine's ShellExecuteExA expands variables in it.
  const std::string path = file;
  std::size_t nameAt = 0;
  for (std::size_t i = 0; i < path.size(); i = characterEnd(path, i))
    if (isPathSeparator(path[i])) nameAt = i + 1;
  std::string folder = path.substr(0, nameAt);
  char system[MAX_PATH + 1];
  UINT length = GetSystemDirectoryA(system, sizeof system);
  if (length == 0 || length >= sizeof system) return false;
  const std::string interpreter = std::string(system, length) + "\\cmd.exe";
  std::string commandLine = "\"" + interpreter + "\" /c \".\\" + path.substr(nameAt) + "\"";
  // The interpreter cannot work in a share's folder (\\server\tools\): it
  // would go to the Windows folder and not find the batch file there. Such
  // a batch file is given by its whole path, from the system folder.
  if (folder.size() >= 2 && isPathSeparator(folder[0]) && isPathSeparator(folder[1])) {
    commandLine = "\"" + interpreter + "\" /c \"" + path + "\"";
    folder.assign(system, length);
  }
  // A console window of its own, shown normally, as the shell's "open"
  // gives a batch file.
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started = {};
  if (!CreateProcessA(interpreter.c_str(), &commandLine[0], nullptr, nullptr, FALSE,
                      CREATE_NEW_CONSOLE, nullptr, folder.empty() ? nullptr : folder.c_str(),
                      &startup, &started))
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

}  // namespace hwsdup
