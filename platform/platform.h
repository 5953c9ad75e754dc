// The one door to the operating system.
//
// Every system service the tool uses is an entry of SystemCalls, and every
// entry is named once, in HWSDUP_SYSTEM_CALLS below. The struct, both
// backends' tables and the tests' fault wrappers are all made from that one
// list. Each OS has one backend file (platform-win32.cc, platform-posix.cc)
// that defines one function per entry, under the entry's own name. The rest
// of the program calls sys().X(...) and never includes an OS header. Tests
// replace single entries of the live table to fake the console, skip real
// sleeps or make any call fail.
#ifndef HWSDUP_PLATFORM_PLATFORM_H
#define HWSDUP_PLATFORM_PLATFORM_H

#include <cstddef>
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
// Unknown: the system could not tell (a refused lookup, a broken medium);
// such a path is neither free to use nor known to be there.
enum class PathKind { Missing, File, Folder, Unknown };
// Whether a file could be replaced just now. Held: another program has it
// open without sharing its deletion (an editor that shares only reading).
// Unknown: the system could not tell.
enum class Replaceable { Yes, Held, Unknown };

// Every path given to or coming from an entry is code page 932 bytes, at
// any ANSI code page of the system.
//
// The access and creation values of CreateFileW, under their Win32 meaning.
constexpr std::uint32_t kGenericRead = 0x80000000u;
constexpr std::uint32_t kGenericWrite = 0x40000000u;
constexpr std::uint32_t kCreateNew = 1;  // fails when the file exists
constexpr std::uint32_t kCreateAlways = 2;
constexpr std::uint32_t kOpenExisting = 3;
constexpr std::uint32_t kInvalidFilePosition = 0xFFFFFFFFu;
// The flags of MoveFileExW that moveFileReplace takes, under their Win32
// values.
constexpr std::uint32_t kMoveReplaceExisting = 0x1;
constexpr std::uint32_t kMoveWriteThrough = 0x8;

// One entry directly inside a folder.
struct FolderEntry {
  // The name as the tool prints and compares it, code page 932 bytes; a
  // character that code page lacks is a '?' (as in "caf?.c").
  std::string name;
  // The name as the system holds it, for the calls that take a folder and
  // an entry (flushFolderEntries, deleteFolderEntry), so that a name code
  // page 932 cannot hold is still found: its UTF-16 units as bytes on
  // Windows, natively the name's own bytes.
  std::string exactName;
  std::uint64_t size = 0;
  bool isFolder = false;
  // Hidden or system files, which the system folder copy leaves out.
  bool leftOutByCopy = false;
};

// The exact name of `entry`, listed in the subfolder `folder` of some
// folder, as seen from that folder: both exact names joined with the
// system's separator, so that the calls that take a folder and an entry
// find it ("src" and "main.c" give "src\main.c" on Windows).
std::string exactNameInFolder(const FolderEntry& folder, const FolderEntry& entry);

// X(kind, result, name, parameters, arguments, failure result)
//
// kind is Fallible for calls that can fail, Infallible for those that have
// no failure to give (sleeping, ending the process, the code page helpers);
// the failure result is what a failed call returns.
//
// The notes on each call:
// - commandLineArguments gives the arguments after the program's name, as
//   code page 932 bytes. On Windows the command line is read as UTF-16 and
//   split as the shell splits it (CommandLineToArgvW); a character that code
//   page 932 lacks arrives as the control byte 0x1A, as in console input.
//   Natively they are main's arguments, as given to
//   rememberProgramArguments.
// - isConsole: whether the handle is a console (a terminal natively), not
//   a pipe or a file.
// - consoleProcessCount: how many processes share this process's console
//   (GetConsoleProcessList); 0 when that cannot be told.
// - writeConsole and readConsole carry the tool's text, code page 932, to
//   and from a standard handle. When the handle is a console they convert
//   (WriteConsoleW, ReadConsoleW), so that the text reads right at any
//   console code page and an answer typed at any code page arrives as code
//   page 932; a character that code page 932 lacks arrives as the control
//   byte 0x1A. A pipe or a file gets and gives the bytes unchanged.
//   readConsole gives at most `count` bytes, of whole characters; a console
//   line that starts with Ctrl+Z reads as the end of input, as ReadFile
//   gives it.
// - createFile opens a file for writing with no sharing: while such a
//   handle holds it, every other open of it (and a copy, move or delete of
//   it) fails. A file opened only to read may be opened to read and copied
//   by others too, but not written, moved or deleted. On Windows an open
//   to read that only a handle with DELETE access is in the way of (the
//   look of another run's canReplace) shares deletion, and is not refused.
// - setFilePointer and getFileSize return kInvalidFilePosition on failure.
// - flushFile puts the bytes written so far on the medium (FlushFileBuffers).
// - flushFiles puts the files at `paths` on the medium, all of them, as one
//   call: the flushes are issued together (from a few threads on Win32, one
//   syncfs on Linux), so that their waits overlap. Each file is opened as
//   for writing, so a file held open elsewhere fails. On failure *failedAt
//   is the index of the first file in the list that failed.
// - flushFolderEntries does the same for entries of `folder` as listFolder
//   gave them, opened by their exact names.
// - deleteFolderEntry deletes an entry of `folder`, as listFolder gave it,
//   by its exact name. True when the entry is gone, also when it was not
//   there.
// - moveFileReplace puts `from` in the place of `to` in one step, as
//   MoveFileExW does with `flags`: with kMoveReplaceExisting it replaces
//   `to`, with kMoveWriteThrough it returns once the new name is durable.
// - createFolder creates one folder, whose parent must exist; it fails
//   when the folder exists. removeFolder removes an empty folder.
// - isReadOnly: whether the file carries the read-only attribute.
// - fullPathName: the absolute form of a path (GetFullPathNameW); it
//   fails when that form has a character code page 932 lacks.
// - longPathName: the path with each 8.3 short name in it in its long
//   form (GetLongPathNameW), a verbatim path (\\?\C:\PROGRA~1) too; the
//   path must exist. It fails when the long form has a character code page
//   932 lacks. Natively the path as it is.
// - finalPath: for a symbolic link (a reparse point on Windows), the
//   absolute path of the file it leads to (GetFinalPathNameByHandleW,
//   found at run time: Windows XP lacks it; realpath natively), without
//   \\?\ in front; any other path as it is given. False when the path
//   cannot be looked at, or its target not told (also on XP); *resolved is
//   then the path as given.
// - canReplace opens the file with the access that replacing it needs
//   (DELETE), sharing only that, and closes it again: it is Held while any
//   other handle reads or writes it, also one that shares deleting, as a
//   replacement would fail then.
// - freeSpace: the bytes the user may still write on the volume that holds
//   the folder `path` (GetDiskFreeSpaceExW), and the volume's allocation
//   unit, in which every file takes its room (its cluster, from
//   GetDiskFreeSpaceW of the volume's root; 4096 when that cannot be told).
// - tempFolder: the user's temporary folder, with its separator at the end
//   (GetTempPathW); it fails when the folder's name has a character code
//   page 932 lacks.
// - lastSystemError is the error of the calling thread's last failed call
//   (GetLastError; errno natively), 0 when there is none to tell.
//   systemErrorText is the system's own one-line text for such an error, in
//   the system's language, in code page 932 with '?' for a character that
//   code page lacks (FormatMessageW; strerror natively), without a line end.
// - shellOpen has the system's command interpreter (cmd.exe of the system
//   folder, with /d /v:off: no AutoRun, no '!' expansion) run the batch
//   file `file` in a console window of its own, shown normally, as the
//   shell's "open" does. Its environment is this process's, with
//   HWSDUP_XCOPY the whole path of the system's xcopy.exe, HWSDUP_FROM
//   `from` and HWSDUP_TO `to`, and without COPYCMD. On Windows the
//   interpreter is started in the batch file's folder and given only its
//   name: it would expand a variable's name between percent signs in the
//   path (a%PATH%b). On success *process is the started process, or
//   kInvalidHandle when none can be given. Natively a child carries out the
//   one line that parseCopyLine reads (platform/copy_line.h).
// - waitForProcess waits for a process from shellOpen to end, gives its
//   exit status and releases its handle. An invalid handle is a failure.
// - foldCase upper-cases `length` bytes of code page 932 text in place, a
//   character at a time, as the system folds names when it compares them
//   (CharUpperBuffW). A character whose upper-case form is no code page 932
//   character of the same byte length stays as it is, so the folded text
//   keeps its length and its character boundaries: two texts are the same
//   name when their folded bytes are equal.
// - isLeadByte: whether a byte starts a double-byte character in code page
//   932. The tool reads these two through platform/code_page.h.
#define HWSDUP_SYSTEM_CALLS(X)                                                 \
  X(Fallible, SysHandle, getStdHandle, (StdStream stream), (stream),           \
    kInvalidHandle)                                                            \
  X(Fallible, bool, commandLineArguments,                                      \
    (std::vector<std::string>* arguments), (arguments), false)                 \
  X(Fallible, bool, isConsole, (SysHandle handle), (handle), false)            \
  X(Fallible, std::uint32_t, consoleProcessCount, (), (), 0)                   \
  X(Fallible, bool, writeConsole,                                              \
    (SysHandle handle, const void* text, std::uint32_t count,                  \
     std::uint32_t* done),                                                     \
    (handle, text, count, done), false)                                        \
  X(Fallible, bool, readConsole,                                               \
    (SysHandle handle, void* buffer, std::uint32_t count, std::uint32_t* done),\
    (handle, buffer, count, done), false)                                      \
  X(Fallible, SysHandle, createFile,                                           \
    (const char* path, std::uint32_t access, std::uint32_t disposition),       \
    (path, access, disposition), kInvalidHandle)                               \
  X(Fallible, bool, readFile,                                                  \
    (SysHandle handle, void* buffer, std::uint32_t count, std::uint32_t* done),\
    (handle, buffer, count, done), false)                                      \
  X(Fallible, bool, writeFile,                                                 \
    (SysHandle handle, const void* data, std::uint32_t count,                  \
     std::uint32_t* done),                                                     \
    (handle, data, count, done), false)                                        \
  X(Fallible, bool, flushFile, (SysHandle handle), (handle), false)            \
  X(Fallible, bool, flushFiles,                                                \
    (const std::vector<std::string>& paths, std::size_t* failedAt),            \
    (paths, failedAt), false)                                                  \
  X(Fallible, std::uint32_t, setFilePointer,                                   \
    (SysHandle handle, std::int32_t distance, SeekOrigin origin),              \
    (handle, distance, origin), kInvalidFilePosition)                          \
  X(Fallible, std::uint32_t, getFileSize, (SysHandle handle), (handle),        \
    kInvalidFilePosition)                                                      \
  X(Fallible, bool, closeHandle, (SysHandle handle), (handle), false)          \
  X(Fallible, bool, copyFile,                                                  \
    (const char* from, const char* to, bool failIfExists),                     \
    (from, to, failIfExists), false)                                           \
  X(Fallible, bool, flushFolderEntries,                                        \
    (const char* folder, const std::vector<FolderEntry>& entries,              \
     std::size_t* failedAt),                                                   \
    (folder, entries, failedAt), false)                                        \
  X(Fallible, bool, deleteFile, (const char* path), (path), false)             \
  X(Fallible, bool, deleteFolderEntry,                                         \
    (const char* folder, const FolderEntry& entry), (folder, entry), false)    \
  X(Fallible, bool, moveFileReplace,                                           \
    (const char* from, const char* to, std::uint32_t flags), (from, to, flags), \
    false)                                                                     \
  X(Fallible, PathKind, pathKind, (const char* path), (path),                  \
    PathKind::Unknown)                                                         \
  X(Fallible, bool, isReadOnly, (const char* path), (path), false)             \
  X(Fallible, bool, fullPathName, (const char* path, std::string* full),       \
    (path, full), false)                                                       \
  X(Fallible, bool, longPathName, (const char* path, std::string* full),       \
    (path, full), false)                                                       \
  X(Fallible, bool, finalPath, (const char* path, std::string* resolved),    \
    (path, resolved), false)                                                   \
  X(Fallible, Replaceable, canReplace, (const char* path), (path),             \
    Replaceable::Unknown)                                                      \
  X(Fallible, bool, freeSpace,                                                 \
    (const char* path, std::uint64_t* bytes, std::uint32_t* unit),             \
    (path, bytes, unit), false)                                                \
  X(Fallible, bool, tempFolder, (std::string* folder), (folder), false)       \
  X(Infallible, std::uint32_t, lastSystemError, (), (), 0)                     \
  X(Infallible, std::string, systemErrorText, (std::uint32_t code), (code),    \
    std::string())                                                             \
  X(Fallible, bool, createFolder, (const char* path), (path), false)           \
  X(Fallible, bool, removeFolder, (const char* path), (path), false)           \
  X(Fallible, bool, listFolder,                                                \
    (const char* path, std::vector<FolderEntry>* entries), (path, entries),    \
    false)                                                                     \
  X(Fallible, bool, shellOpen,                                                 \
    (const char* file, const char* from, const char* to, SysHandle* process),  \
    (file, from, to, process), false)                                          \
  X(Fallible, bool, waitForProcess,                                            \
    (SysHandle process, std::uint32_t* exitStatus), (process, exitStatus),     \
    false)                                                                     \
  X(Infallible, void, sleep, (std::uint32_t milliseconds), (milliseconds),     \
    void())                                                                    \
  X(Infallible, void, exitProcess, (std::uint32_t code), (code), void())       \
  X(Infallible, void, foldCase, (char* text, std::size_t length),              \
    (text, length), void())                                                    \
  X(Infallible, bool, isLeadByte, (unsigned char byte), (byte), false)

struct SystemCalls {
#define HWSDUP_CALL_ENTRY(kind, result, name, parameters, arguments, failure) \
  result(*name) parameters;
  HWSDUP_SYSTEM_CALLS(HWSDUP_CALL_ENTRY)
#undef HWSDUP_CALL_ENTRY
};

// The names of the entries, in the order of the list, and their count.
extern const char* const kSystemCallNames[];
extern const int kSystemCallCount;

// Natively, main hands its arguments to the backend here before anything
// else; on Windows the backend reads the command line itself and ignores
// them.
void rememberProgramArguments(int argc, char** argv);

// The table every call goes through.
SystemCalls& sys();
// The backend's own functions, for restoring the table or forwarding to.
const SystemCalls& nativeSystemCalls();

// For the backends: each defines its functions in a namespace `backend`,
// one per entry and under the entry's name, and builds its table as
//   {HWSDUP_SYSTEM_CALLS(HWSDUP_BACKEND_ENTRY)}
// so that the order comes from the list and a missing or mistyped function
// does not compile.
#define HWSDUP_BACKEND_ENTRY(kind, result, name, parameters, arguments, \
                             failure)                                    \
  backend::name,

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_PLATFORM_H
