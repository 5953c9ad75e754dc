#include "tests/support/fault_injection.h"

#include <csignal>
#include <cstdlib>

#include "platform/platform.h"

namespace hwsdup {
namespace testing_support {
namespace {

SystemCalls inner;
long callCount = 0;
long failingCall = 0;
FaultAction failingAction = FaultAction::Fail;
std::string failedName;
SysHandle failedOn = kInvalidHandle;

// Counts one call; true when this call is to fail.
bool fails(const char* name) {
  if (++callCount != failingCall) return false;
  failedName = name;
  if (failingAction == FaultAction::Kill) {
#ifdef SIGKILL
    std::raise(SIGKILL);
#endif
    std::_Exit(137);
  }
  return true;
}

SysHandle getStdHandle(StdStream stream) {
  return fails("getStdHandle") ? kInvalidHandle : inner.getStdHandle(stream);
}
SysHandle createFile(const char* path, std::uint32_t access, std::uint32_t disposition) {
  return fails("createFile") ? kInvalidHandle : inner.createFile(path, access, disposition);
}
bool readFile(SysHandle h, void* buffer, std::uint32_t count, std::uint32_t* done) {
  if (fails("readFile")) {
    failedOn = h;
    *done = 0;
    return false;
  }
  return inner.readFile(h, buffer, count, done);
}
bool writeFile(SysHandle h, const void* data, std::uint32_t count, std::uint32_t* done) {
  if (fails("writeFile")) {
    failedOn = h;
    *done = 0;
    return false;
  }
  return inner.writeFile(h, data, count, done);
}
std::uint32_t setFilePointer(SysHandle h, std::int32_t distance, SeekOrigin origin) {
  return fails("setFilePointer") ? kInvalidFilePosition
                                 : inner.setFilePointer(h, distance, origin);
}
std::uint32_t getFileSize(SysHandle h) {
  return fails("getFileSize") ? kInvalidFilePosition : inner.getFileSize(h);
}
bool closeHandle(SysHandle h) {
  // A close that reports failure has still given the handle up.
  bool failing = fails("closeHandle");
  bool closed = inner.closeHandle(h);
  return closed && !failing;
}
bool copyFile(const char* from, const char* to, bool failIfExists) {
  return !fails("copyFile") && inner.copyFile(from, to, failIfExists);
}
bool deleteFile(const char* path) {
  return !fails("deleteFile") && inner.deleteFile(path);
}
bool moveFileReplace(const char* from, const char* to) {
  return !fails("moveFileReplace") && inner.moveFileReplace(from, to);
}
PathKind pathKind(const char* path) {
  return fails("pathKind") ? PathKind::Missing : inner.pathKind(path);
}
bool createFolder(const char* path) {
  return !fails("createFolder") && inner.createFolder(path);
}
bool listFolder(const char* path, std::vector<FolderEntry>* entries) {
  if (fails("listFolder")) {
    entries->clear();
    return false;
  }
  return inner.listFolder(path, entries);
}
bool shellOpen(const char* file, SysHandle* process) {
  if (fails("shellOpen")) {
    *process = kInvalidHandle;
    return false;
  }
  return inner.shellOpen(file, process);
}
bool waitForProcess(SysHandle process) {
  return !fails("waitForProcess") && inner.waitForProcess(process);
}
int compareString(const char* left, int leftLength, const char* right, int rightLength) {
  return fails("compareString") ? 0 : inner.compareString(left, leftLength, right, rightLength);
}

}  // namespace

void injectFault(long failAt, FaultAction action) {
  SystemCalls& live = sys();
  inner = live;
  callCount = 0;
  failingCall = failAt;
  failingAction = action;
  failedName.clear();
  failedOn = kInvalidHandle;
  live.getStdHandle = getStdHandle;
  live.createFile = createFile;
  live.readFile = readFile;
  live.writeFile = writeFile;
  live.setFilePointer = setFilePointer;
  live.getFileSize = getFileSize;
  live.closeHandle = closeHandle;
  live.copyFile = copyFile;
  live.deleteFile = deleteFile;
  live.moveFileReplace = moveFileReplace;
  live.pathKind = pathKind;
  live.createFolder = createFolder;
  live.listFolder = listFolder;
  live.shellOpen = shellOpen;
  live.waitForProcess = waitForProcess;
  live.compareString = compareString;
  // Sleeping, ending the process, upper-casing, formatting and the lead-byte
  // test have no failure to give.
}

long countedCalls() { return callCount; }
std::string failedCall() { return failedName; }
SysHandle failedHandle() { return failedOn; }

}  // namespace testing_support
}  // namespace hwsdup
