#include "tests/support/fault_injection.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace hwsdup {
namespace testing_support {
namespace {

SystemCalls inner;
FaultPlan plan;
long callCount = 0;
long matchingCount = 0;
std::map<std::string, long> callsByName;
std::string failedName;
SysHandle failedOn = kInvalidHandle;
std::vector<std::string> pathsOfFailure;
// The path each open file handle was opened with.
std::map<SysHandle, std::string> openedPaths;
bool noting = false;  // while a failing call's paths are noted
// The error the last failed call left, while it was one this plan failed.
std::uint32_t injectedError = 0;

enum class Verdict { Pass, Fail, ShortWrite };

template <class T>
bool isPlannedPath(T) {
  return false;
}
bool isPlannedPath(const char* path) { return plan.path == path; }
bool isPlannedPath(SysHandle handle) {
  auto opened = openedPaths.find(handle);
  return opened != openedPaths.end() && opened->second == plan.path;
}
template <class... Args>
bool onPlannedPath(Args... args) {
  return plan.path.empty() || (isPlannedPath(args) || ...);
}

// Counts one call and says what it is to do.
Verdict decide(const char* name, bool onPath = true) {
  ++callCount;
  ++callsByName[name];
  if (!plan.callName.empty() && plan.callName != name) return Verdict::Pass;
  if (!onPath) return Verdict::Pass;
  ++matchingCount;
  // Persisting, the entry that failed first goes on failing.
  bool hit = plan.failAt > 0 && (matchingCount == plan.failAt ||
                                 (plan.persist && !failedName.empty() && failedName == name));
  if (!hit) return Verdict::Pass;
  noting = true;
  if (failedName.empty()) failedName = name;
  injectedError = plan.error != 0 ? plan.error : plausibleError(name);
  switch (plan.action) {
    case FaultAction::Kill:
#ifdef SIGKILL
      std::raise(SIGKILL);
#endif
      std::_Exit(137);
    case FaultAction::ShortWrite:
      return Verdict::ShortWrite;
    case FaultAction::Fail:
      break;
  }
  return Verdict::Fail;
}

// A failed call leaves its outputs as the real failing call does: nothing
// read, no process, no entries.
template <class T>
void clearOutput(T&&) {}
void clearOutput(std::uint32_t* out) { *out = 0; }
void clearOutput(std::uint64_t* out) { *out = 0; }
void clearOutput(SysHandle* out) { *out = kInvalidHandle; }
void clearOutput(std::vector<FolderEntry>* out) { out->clear(); }
void clearOutput(std::string* out) { out->clear(); }
template <class... Args>
void clearOutputs(Args... args) {
  (clearOutput(args), ...);
}

template <class T>
void noteHandle(T) {}
void noteHandle(SysHandle handle) {
  if (!noting) return;
  if (failedOn == kInvalidHandle) failedOn = handle;
  auto opened = openedPaths.find(handle);
  if (opened != openedPaths.end()) pathsOfFailure.push_back(opened->second);
}
template <class First, class... Rest>
void noteFirstHandle(First first, Rest...) {
  noteHandle(first);
}
inline void noteFirstHandle() {}

template <class T>
void notePath(T) {}
void notePath(const char* path) {
  if (noting) pathsOfFailure.push_back(path);
}
template <class... Args>
void notePaths(Args... args) {
  (notePath(args), ...);
}

namespace wrapped {

#define HWSDUP_WRAP_Fallible(result, name, parameters, arguments, failure) \
  result name parameters {                                                  \
    if (decide(#name, onPlannedPath arguments) == Verdict::Pass) {          \
      result passed = inner.name arguments;                                 \
      if (passed == failure) injectedError = 0;                             \
      return passed;                                                        \
    }                                                                       \
    noteFirstHandle arguments;                                              \
    notePaths arguments;                                                    \
    noting = false;                                                         \
    clearOutputs arguments;                                                 \
    return failure;                                                         \
  }
#define HWSDUP_WRAP_Infallible(result, name, parameters, arguments, failure)
#define HWSDUP_WRAP(kind, result, name, parameters, arguments, failure) \
  HWSDUP_WRAP_##kind(result, name, parameters, arguments, failure)
HWSDUP_SYSTEM_CALLS(HWSDUP_WRAP)
#undef HWSDUP_WRAP
#undef HWSDUP_WRAP_Infallible
#undef HWSDUP_WRAP_Fallible

// Opens are noted so that a failing call on a handle names its file.
SysHandle createFileNoted(const char* path, std::uint32_t access, std::uint32_t disposition) {
  SysHandle handle = createFile(path, access, disposition);
  if (handle != kInvalidHandle) openedPaths[handle] = path;
  return handle;
}

// A write may also come up short: half the bytes reach the file or the
// console, and the call says so.
using WriteCall = bool (*)(SysHandle, const void*, std::uint32_t, std::uint32_t*);
bool writeWithShortWrites(const char* name, WriteCall write, SysHandle handle,
                          const void* data, std::uint32_t count, std::uint32_t* done) {
  switch (decide(name, onPlannedPath(handle))) {
    case Verdict::Pass:
      return write(handle, data, count, done);
    case Verdict::ShortWrite:
      noteHandle(handle);
      noting = false;
      return write(handle, data, count / 2, done);
    case Verdict::Fail:
      break;
  }
  noteHandle(handle);
  noting = false;
  *done = 0;
  return false;
}
bool writeFileWithShortWrites(SysHandle handle, const void* data, std::uint32_t count,
                              std::uint32_t* done) {
  return writeWithShortWrites("writeFile", inner.writeFile, handle, data, count, done);
}
bool writeConsoleWithShortWrites(SysHandle handle, const void* data, std::uint32_t count,
                                 std::uint32_t* done) {
  return writeWithShortWrites("writeConsole", inner.writeConsole, handle, data, count, done);
}

// A wait that reports failure: the copy process is reaped all the same, so
// that it cannot go on writing behind a test's back.
bool waitForProcessThatReaps(SysHandle process, std::uint32_t* exitStatus) {
  if (decide("waitForProcess", plan.path.empty()) == Verdict::Pass)
    return inner.waitForProcess(process, exitStatus);
  inner.waitForProcess(process, exitStatus);
  noting = false;
  *exitStatus = 0;
  return false;
}

// A flush of many files that fails names the first of them, as the real
// call names the first that failed.
bool flushFilesNamingTheFirst(const std::vector<std::string>& paths, std::size_t* failedAt) {
  if (decide("flushFiles") == Verdict::Pass) return inner.flushFiles(paths, failedAt);
  if (!paths.empty()) pathsOfFailure.push_back(paths.front());
  noting = false;
  *failedAt = 0;
  return false;
}

// An entry of a folder by the path the tool prints for it: the folder, the
// separator it uses and the name as shown.
std::string entryPath(const char* folder, const FolderEntry& entry) {
  std::string path = folder;
  char separator = '\\';
  for (char c : path)
    if (c == '/' || c == '\\') separator = c;
  return path + separator + entry.name;
}

// The same for the entries of a folder, the first named by its path.
bool flushFolderEntriesNamingTheFirst(const char* folder, const std::vector<FolderEntry>& entries,
                                      std::size_t* failedAt) {
  if (decide("flushFolderEntries", onPlannedPath(folder)) == Verdict::Pass)
    return inner.flushFolderEntries(folder, entries, failedAt);
  if (!entries.empty()) pathsOfFailure.push_back(entryPath(folder, entries.front()));
  noting = false;
  *failedAt = 0;
  return false;
}

// An entry's deletion is planned and named by the entry's path.
bool deleteFolderEntryByPath(const char* folder, const FolderEntry& entry) {
  const std::string path = entryPath(folder, entry);
  if (decide("deleteFolderEntry", onPlannedPath(path.c_str())) == Verdict::Pass)
    return inner.deleteFolderEntry(folder, entry);
  pathsOfFailure.push_back(path);
  noting = false;
  return false;
}

// A close that reports failure has still given the handle up.
bool closeHandleThatReleases(SysHandle handle) {
  bool failing = decide("closeHandle", onPlannedPath(handle)) != Verdict::Pass;
  if (failing) noteHandle(handle);
  noting = false;
  openedPaths.erase(handle);
  bool closed = inner.closeHandle(handle);
  return closed && !failing;
}

// The error of a failed call is the injected one while the plan failed it.
std::uint32_t lastSystemErrorOfPlan() {
  return injectedError != 0 ? injectedError : inner.lastSystemError();
}

}  // namespace wrapped

bool isEntryName(const std::string& name) {
  for (int i = 0; i < kSystemCallCount; ++i)
    if (name == kSystemCallNames[i]) return true;
  return false;
}

}  // namespace

#ifdef _WIN32
const std::uint32_t kAccessDenied = 5;        // ERROR_ACCESS_DENIED
const std::uint32_t kSharingViolation = 32;   // ERROR_SHARING_VIOLATION
const std::uint32_t kDiskFull = 112;          // ERROR_DISK_FULL
const std::uint32_t kReadFault = 30;          // ERROR_READ_FAULT
const std::uint32_t kFileNotFound = 2;        // ERROR_FILE_NOT_FOUND
#else
const std::uint32_t kAccessDenied = EACCES;
const std::uint32_t kSharingViolation = EBUSY;  // as the POSIX backend's sharing
const std::uint32_t kDiskFull = ENOSPC;
const std::uint32_t kReadFault = EIO;
const std::uint32_t kFileNotFound = ENOENT;
#endif

std::uint32_t plausibleError(const std::string& callName) {
  for (const char* writing : {"writeFile", "writeConsole", "flushFile", "closeHandle"})
    if (callName == writing) return kDiskFull;
  for (const char* reading : {"readFile", "readConsole", "setFilePointer", "getFileSize"})
    if (callName == reading) return kReadFault;
  return kAccessDenied;
}

FaultGuard injectFault(const FaultPlan& wanted) {
  const SystemCalls before = sys();
  SystemCalls& live = sys();
  inner = live;
  if (!wanted.callName.empty() && !isEntryName(wanted.callName)) {
    std::fprintf(stderr, "fault plan: no system call is named %s\n", wanted.callName.c_str());
    std::abort();
  }
  plan = wanted;
  injectedError = 0;
  callCount = 0;
  matchingCount = 0;
  callsByName.clear();
  failedName.clear();
  failedOn = kInvalidHandle;
  pathsOfFailure.clear();
  openedPaths.clear();
  noting = false;
#define HWSDUP_INSTALL_Fallible(name) live.name = wrapped::name;
#define HWSDUP_INSTALL_Infallible(name)
#define HWSDUP_INSTALL(kind, result, name, parameters, arguments, failure) \
  HWSDUP_INSTALL_##kind(name)
  HWSDUP_SYSTEM_CALLS(HWSDUP_INSTALL)
#undef HWSDUP_INSTALL
#undef HWSDUP_INSTALL_Infallible
#undef HWSDUP_INSTALL_Fallible
  live.createFile = wrapped::createFileNoted;
  live.writeFile = wrapped::writeFileWithShortWrites;
  live.writeConsole = wrapped::writeConsoleWithShortWrites;
  live.closeHandle = wrapped::closeHandleThatReleases;
  live.flushFiles = wrapped::flushFilesNamingTheFirst;
  live.flushFolderEntries = wrapped::flushFolderEntriesNamingTheFirst;
  live.deleteFolderEntry = wrapped::deleteFolderEntryByPath;
  live.waitForProcess = wrapped::waitForProcessThatReaps;
  live.lastSystemError = wrapped::lastSystemErrorOfPlan;
  return FaultGuard(before);
}

FaultGuard injectFault(long failAt, FaultAction action) {
  FaultPlan wanted;
  wanted.failAt = failAt;
  wanted.action = action;
  return injectFault(wanted);
}

long countedCalls() { return callCount; }
const std::map<std::string, long>& countedCallsByName() { return callsByName; }
std::string failedCall() { return failedName; }
SysHandle failedHandle() { return failedOn; }
const std::vector<std::string>& failedPaths() { return pathsOfFailure; }

}  // namespace testing_support
}  // namespace hwsdup
