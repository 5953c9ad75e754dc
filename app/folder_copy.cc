#include "app/folder_copy.h"

#include <algorithm>
#include <vector>

#include "app/path_rules.h"
#include "app/run_state.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

constexpr std::uint32_t kUnwaitedCopyPause = 5000;

ByteString doublePercents(const ByteString& path) {
  ByteString out;
  for (char c : path) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

// NotStarted: the shell did not open the batch file. Failed: the wait
// failed, so that the end of the copy is not known, or the copy reported a
// failure.
enum class CopyRun { Done, NotStarted, Failed };

// Has the shell open the batch file and waits for the copy it starts to end.
// Only a shell that gives no process leaves a fixed pause instead.
CopyRun runShellOpen(const ByteString& file) {
  SysHandle process = kInvalidHandle;
  if (!sys().shellOpen(file.c_str(), &process)) return CopyRun::NotStarted;
  if (process == kInvalidHandle) {
    sys().sleep(kUnwaitedCopyPause);
    return CopyRun::Done;
  }
  std::uint32_t exitStatus = 0;
  if (sys().waitForProcess(process, &exitStatus))
    return exitStatus == 0 ? CopyRun::Done : CopyRun::Failed;
  // The copy may still be running: give it the fixed pause before its
  // folder is taken back.
  sys().sleep(kUnwaitedCopyPause);
  return CopyRun::Failed;
}

bool emptyFile(const ByteString& path) {
  SysHandle file = sys().createFile(path.c_str(), kGenericWrite, kCreateAlways);
  return file != kInvalidHandle && sys().closeHandle(file);
}

bool fail(const ByteString& path, ByteString* failedPath) {
  *failedPath = path;
  return false;
}

}  // namespace

ByteString copyCommandLine(const ByteString& from, const ByteString& to) {
  return "xcopy \"" + doublePercents(from) + "\" \"" + doublePercents(to) +
         "\\\"\r\n";
}

namespace {

bool nameBefore(const FolderEntry& left, const FolderEntry& right) {
  return left.name < right.name;
}

}  // namespace

bool folderCopyComplete(const std::vector<FolderEntry>& wanted, const ByteString& copy) {
  if (sys().pathKind(copy.c_str()) != PathKind::Folder) return false;
  std::vector<FolderEntry> found;
  if (!sys().listFolder(copy.c_str(), &found)) return false;
  // The copied files in order of name, so that each wanted file is looked
  // up rather than compared with every copied one.
  found.erase(std::remove_if(found.begin(), found.end(),
                             [](const FolderEntry& entry) { return entry.isFolder; }),
              found.end());
  std::sort(found.begin(), found.end(), nameBefore);
  for (const FolderEntry& file : wanted) {
    if (file.isFolder || file.leftOutByCopy) continue;
    auto same = std::equal_range(found.begin(), found.end(), file, nameBefore);
    if (std::none_of(same.first, same.second,
                     [&](const FolderEntry& copied) { return copied.size == file.size; }))
      return false;
  }
  return true;
}

bool filesTheCopyBrings(const ByteString& folder, std::vector<FolderEntry>* files) {
  files->clear();
  std::vector<FolderEntry> entries;
  if (!sys().listFolder(folder.c_str(), &entries)) return false;
  for (const FolderEntry& entry : entries)
    if (!entry.isFolder && !entry.leftOutByCopy) files->push_back(entry);
  return true;
}

ByteString copiedFilePath(const ByteString& folder, const ByteString& name) {
  return folder + separatorUsedBy(folder) + name;
}

FolderClaim claimNewFolder(const ByteString& folder) {
  if (sys().createFolder(folder.c_str())) return FolderClaim::Claimed;
  PathKind kind = sys().pathKind(folder.c_str());
  return kind == PathKind::Folder || kind == PathKind::File ? FolderClaim::Taken
                                                            : FolderClaim::Failed;
}

bool copyProjectFolder(const ByteString& from, const ByteString& to,
                       const ByteString& batchFile, std::vector<FolderEntry>* copied,
                       ByteString* failedPath) {
  // An empty folder would be no argument at all to the copy.
  if (from.empty() || !filesTheCopyBrings(from, copied)) return fail(from, failedPath);
  if (!claimWorkingFile(batchFile, kBatchChannel)) return fail(batchFile, failedPath);
  bool written = writeChannel(kBatchChannel, copyCommandLine(from, to));
  written = closeChannel(kBatchChannel) && written;
  CopyRun copy = written ? runShellOpen(batchFile) : CopyRun::NotStarted;
  // Started from inside the source folder, the copy took the batch file
  // along: that copy is this run's too.
  if (samePathAsWindows(folderOf(batchFile), folderOf(from + separatorUsedBy(from))))
    removeWorkingFile(copiedFilePath(to, batchFile.substr(folderOf(batchFile).size())));
  bool removed = removeWorkingFile(batchFile);
  if (copy == CopyRun::NotStarted || !removed) return fail(batchFile, failedPath);
  if (copy == CopyRun::Failed || !folderCopyComplete(*copied, to))
    return fail(to, failedPath);
  // The copied files are written by another process, which does not flush
  // them: the run does, before the workspace can list the copy, all in one
  // call. The new project file is left out: the rewrite replaces it and
  // flushes it then. Its copied bytes are dropped first, so that a flush
  // of the whole file system (syncfs) does not write them either.
  std::vector<ByteString> toFlush;
  for (const FolderEntry& file : *copied) {
    ByteString path = copiedFilePath(to, file.name);
    if (path != run.newProjectFile)
      toFlush.push_back(path);
    else if (!emptyFile(path))
      return fail(path, failedPath);
  }
  std::size_t failedAt = 0;
  if (!sys().flushFiles(toFlush, &failedAt)) return fail(toFlush[failedAt], failedPath);
  return true;
}

}  // namespace hwsdup
