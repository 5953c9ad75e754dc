/*
 * Records the changes made below a root folder through the system call table and works out what a
 * power loss after each of them would leave on the medium. startRecording puts the functions here
 * into the table; they pass each call on to the saved table and note what it changed. crashStates
 * then replays the notes on two states, the files as programs see them and as they last, where a
 * flush carries bytes from the first to the second. The recording lives in variables of this file,
 * so there is one at a time, and startRecording must come before the run.
 */
#include "tests/support/crash_states.h"

#include <filesystem>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Empty stands for a file created or cut to nothing, FlushAll for several files flushed as one
// step, and Arrive for contents another process wrote.
enum class Kind {
  Empty, Write, Flush, FlushAll, Copy, Delete, Move, MakeFolder, RemoveFolder, Arrive
};

struct Operation {
  Kind kind;
  std::string path;    // relative to the root
  std::string other;   // Copy, Move: the destination
  std::uint64_t at = 0;  // Write: the position
  std::string bytes;   // Write, Arrive
  std::vector<std::string> paths = {};  // FlushAll: the files below the root
};

// A write call names only its handle, so the path and the position are followed here from the open
// onwards.
struct OpenFile {
  std::string path;  // empty: outside the root
  std::uint64_t position = 0;
};

SystemCalls inner;
std::string rootPath;
std::string workingPath;
std::vector<Operation> operations;
std::map<SysHandle, OpenFile> openFiles;
// What the recorded operations have made of the files so far, to tell what
// another process (the copy) brought.
DiskState current;

std::string slashes(std::string path) {
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// The path relative to the root, or an empty string outside it.
std::string underRoot(const char* raw) {
  std::string path = slashes(raw);
  bool absolute = !path.empty() && (path[0] == '/' || (path.size() > 1 && path[1] == ':'));
  // The two are joined as they stand, so the working folder must end with a separator. So must the
  // root: with "/tmp/r/", "/tmp/r/a.hws" gives "a.hws", the form readDiskState uses for its keys.
  if (!absolute) path = slashes(workingPath) + path;
  const std::string root = slashes(rootPath);
  if (path.compare(0, root.size(), root) != 0) return "";
  return path.substr(root.size());
}

// Applies one operation to the files as they are (`live`) and as they are
// on the medium (`lasting`).
void apply(const Operation& op, DiskState& live, DiskState& lasting) {
  switch (op.kind) {
    case Kind::Empty:
      // Emptying counts as lasting at once, so the old contents are lost even if no flush follows.
      live.files[op.path].clear();
      lasting.files[op.path].clear();
      break;
    case Kind::Write: {
      std::string& bytes = live.files[op.path];
      // A write past the end fills the gap with zero bytes: 2 bytes at position 6 of a 4-byte file
      // make it 8 bytes long, with bytes 4 and 5 zero.
      if (bytes.size() < op.at + op.bytes.size()) bytes.resize(op.at + op.bytes.size());
      bytes.replace(op.at, op.bytes.size(), op.bytes);
      // emplace leaves an existing entry alone, so the medium keeps its old bytes until a flush; a
      // file new to it appears empty.
      lasting.files.emplace(op.path, std::string());
      break;
    }
    case Kind::Flush:
      lasting.files[op.path] = live.files[op.path];
      break;
    case Kind::FlushAll:
      for (const std::string& path : op.paths) lasting.files[path] = live.files[path];
      break;
    case Kind::Copy:
      live.files[op.other] = live.files[op.path];
      lasting.files[op.other].clear();
      break;
    case Kind::Delete:
      live.files.erase(op.path);
      lasting.files.erase(op.path);
      break;
    case Kind::Move:
      live.files[op.other] = live.files[op.path];
      // The new name lasts at once but brings only the bytes that had lasted. If 20 bytes are
      // written to a new file and it is moved over another without a flush, programs see 20 bytes
      // and the medium holds an empty file.
      lasting.files[op.other] = lasting.files[op.path];
      live.files.erase(op.path);
      lasting.files.erase(op.path);
      break;
    case Kind::MakeFolder:
      live.folders.insert(op.path);
      lasting.folders.insert(op.path);
      break;
    case Kind::RemoveFolder:
      live.folders.erase(op.path);
      lasting.folders.erase(op.path);
      break;
    case Kind::Arrive:
      live.files[op.path] = op.bytes;
      lasting.files.emplace(op.path, std::string());
      break;
  }
}

// An empty path means outside the root and is dropped. The operation is applied to current before
// it is moved into the list, because moving it takes its strings away.
void record(Operation op) {
  if (op.path.empty()) return;
  DiskState ignored;
  apply(op, current, ignored);
  operations.push_back(std::move(op));
}

SysHandle createFile(const char* path, std::uint32_t access, std::uint32_t disposition) {
  SysHandle handle = inner.createFile(path, access, disposition);
  if (handle == kInvalidHandle) return handle;
  std::string key = underRoot(path);
  openFiles[handle] = {key, 0};
  if (disposition == kCreateAlways || disposition == kCreateNew)
    record({Kind::Empty, key, "", 0, ""});
  return handle;
}

bool writeFile(SysHandle handle, const void* data, std::uint32_t count, std::uint32_t* done) {
  bool ok = inner.writeFile(handle, data, count, done);
  auto file = openFiles.find(handle);
  // The count decides, not the result, so that bytes written before a failure are recorded too.
  if (file != openFiles.end() && *done > 0) {
    record({Kind::Write, file->second.path, "", file->second.position,
            std::string(static_cast<const char*>(data), *done)});
    file->second.position += *done;
  }
  return ok;
}

bool readFile(SysHandle handle, void* buffer, std::uint32_t count, std::uint32_t* done) {
  bool ok = inner.readFile(handle, buffer, count, done);
  auto file = openFiles.find(handle);
  // Reading moves the place of the next write: after 10 bytes read from the start, a write lands
  // at position 10.
  if (file != openFiles.end()) file->second.position += *done;
  return ok;
}

std::uint32_t setFilePointer(SysHandle handle, std::int32_t distance, SeekOrigin origin) {
  std::uint32_t at = inner.setFilePointer(handle, distance, origin);
  auto file = openFiles.find(handle);
  if (file != openFiles.end() && at != kInvalidFilePosition) file->second.position = at;
  return at;
}

bool flushFile(SysHandle handle) {
  bool ok = inner.flushFile(handle);
  auto file = openFiles.find(handle);
  if (ok && file != openFiles.end()) record({Kind::Flush, file->second.path, "", 0, ""});
  return ok;
}

// One operation over the whole list: a power loss before the call returns
// keeps none of the files' unflushed bytes, one after it keeps them all.
bool flushFiles(const std::vector<std::string>& paths, std::size_t* failedAt) {
  bool ok = inner.flushFiles(paths, failedAt);
  if (!ok) return ok;
  Operation op{Kind::FlushAll, "", "", 0, "", {}};
  for (const std::string& path : paths) {
    std::string key = underRoot(path.c_str());
    if (!key.empty()) op.paths.push_back(key);
  }
  if (op.paths.empty()) return ok;
  // FlushAll works from the list alone, but record drops an operation without a path, so the first
  // file fills that field.
  op.path = op.paths.front();
  record(std::move(op));
  return ok;
}

// An entry's path by the name it is shown under, which the tests' names
// keep exactly.
std::string entryPath(const char* folder, const FolderEntry& entry) {
  return std::string(folder) + "/" + entry.name;
}

bool flushFolderEntries(const char* folder, const std::vector<FolderEntry>& entries,
                        std::size_t* failedAt) {
  bool ok = inner.flushFolderEntries(folder, entries, failedAt);
  if (!ok) return ok;
  Operation op{Kind::FlushAll, "", "", 0, "", {}};
  for (const FolderEntry& entry : entries) {
    std::string key = underRoot(entryPath(folder, entry).c_str());
    if (!key.empty()) op.paths.push_back(key);
  }
  if (op.paths.empty()) return ok;
  op.path = op.paths.front();
  record(std::move(op));
  return ok;
}

bool closeHandle(SysHandle handle) {
  openFiles.erase(handle);
  return inner.closeHandle(handle);
}

bool copyFile(const char* from, const char* to, bool failIfExists) {
  bool ok = inner.copyFile(from, to, failIfExists);
  if (ok) {
    std::string source = underRoot(from), target = underRoot(to);
    // Both ends must lie under the root, since apply takes the source's bytes from its own state.
    if (!source.empty() && !target.empty()) record({Kind::Copy, source, target, 0, ""});
  }
  return ok;
}

bool deleteFile(const char* path) {
  bool ok = inner.deleteFile(path);
  if (ok) record({Kind::Delete, underRoot(path), "", 0, ""});
  return ok;
}

bool deleteFolderEntry(const char* folder, const FolderEntry& entry) {
  const std::string path = entryPath(folder, entry);
  // Looked up before the call, as afterwards the file is gone. A success on something that was no
  // file records nothing.
  bool existed = inner.pathKind(path.c_str()) == PathKind::File;
  bool ok = inner.deleteFolderEntry(folder, entry);
  if (ok && existed) record({Kind::Delete, underRoot(path.c_str()), "", 0, ""});
  return ok;
}

bool moveFileReplace(const char* from, const char* to, std::uint32_t flags) {
  bool ok = inner.moveFileReplace(from, to, flags);
  if (ok) record({Kind::Move, underRoot(from), underRoot(to), 0, ""});
  return ok;
}

bool createFolder(const char* path) {
  bool ok = inner.createFolder(path);
  if (ok) record({Kind::MakeFolder, underRoot(path), "", 0, ""});
  return ok;
}

bool removeFolder(const char* path) {
  bool ok = inner.removeFolder(path);
  if (ok) record({Kind::RemoveFolder, underRoot(path), "", 0, ""});
  return ok;
}

// The copy runs in a process of its own: what it wrote is found on disk
// once it has ended.
bool waitForProcess(SysHandle process, std::uint32_t* exitStatus) {
  bool ok = inner.waitForProcess(process, exitStatus);
  DiskState now = readDiskState(rootPath);
  for (const auto& file : now.files) {
    auto known = current.files.find(file.first);
    // Only new or changed files are recorded. The loop runs over a separate reading of the disk,
    // so record may change current meanwhile.
    if (known == current.files.end() || known->second != file.second)
      record({Kind::Arrive, file.first, "", 0, file.second});
  }
  for (const std::string& folder : now.folders)
    if (!current.folders.count(folder)) record({Kind::MakeFolder, folder, "", 0, ""});
  return ok;
}

}  // namespace

DiskState readDiskState(const std::string& root) {
  DiskState state;
  fs::path base(root);
  for (const auto& entry : fs::recursive_directory_iterator(base)) {
    std::string relative = slashes(fs::relative(entry.path(), base).string());
    if (entry.is_directory())
      state.folders.insert(relative);
    else
      state.files[relative] = readFileBytes(entry.path().string());
  }
  return state;
}

void startRecording(const std::string& root, const std::string& workingFolder) {
  SystemCalls& live = sys();
  // Saved before the entries are replaced. The table must hold the system's own calls here: if
  // these functions were still in it, they would call themselves without end.
  inner = live;
  rootPath = root;
  workingPath = workingFolder;
  operations.clear();
  openFiles.clear();
  current = readDiskState(root);
  live.createFile = createFile;
  live.writeFile = writeFile;
  live.readFile = readFile;
  live.setFilePointer = setFilePointer;
  live.flushFile = flushFile;
  live.flushFiles = flushFiles;
  live.flushFolderEntries = flushFolderEntries;
  live.closeHandle = closeHandle;
  live.copyFile = copyFile;
  live.deleteFile = deleteFile;
  live.deleteFolderEntry = deleteFolderEntry;
  live.moveFileReplace = moveFileReplace;
  live.createFolder = createFolder;
  live.removeFolder = removeFolder;
  live.waitForProcess = waitForProcess;
}

// The result holds one state more than there are operations, the first being the state before the
// run. Creating a file, writing to it and flushing it gives four: without the file, empty, still
// empty, and full.
std::vector<DiskState> crashStates(const DiskState& before) {
  std::vector<DiskState> states;
  DiskState live = before, lasting = before;
  states.push_back(lasting);
  for (const Operation& op : operations) {
    apply(op, live, lasting);
    states.push_back(lasting);
  }
  return states;
}

std::size_t recordedOperations() { return operations.size(); }

}  // namespace testing_support
}  // namespace hwsdup
