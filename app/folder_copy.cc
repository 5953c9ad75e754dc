#include "app/folder_copy.h"

#include <algorithm>
#include <vector>

#include "app/path_rules.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kBatchChannel = 1;

constexpr std::uint32_t kUnwaitedCopyPause = 5000;

// NotStarted: the shell did not open the batch file. Failed: the wait
// failed, so that the end of the copy is not known, or the copy reported a
// failure.
enum class CopyRun { Done, NotStarted, Failed };

// Has the shell open the batch file and waits for the copy it starts to end.
// Only a shell that gives no process leaves a fixed pause instead. On
// failure names the batch file when the shell did not open it, or the new
// folder `to`.
CopyRun runShellOpen(const ByteString& file, const ByteString& from, const ByteString& to,
                     Failure* failure) {
  SysHandle process = kInvalidHandle;
  if (!sys().shellOpen(file.c_str(), from.c_str(), to.c_str(), &process)) {
    fail(file, failure);
    return CopyRun::NotStarted;
  }
  if (process == kInvalidHandle) {
    sys().sleep(kUnwaitedCopyPause);
    return CopyRun::Done;
  }
  std::uint32_t exitStatus = 0;
  if (sys().waitForProcess(process, &exitStatus)) {
    if (exitStatus == 0) return CopyRun::Done;
    fail(to, copyExitReason(exitStatus), failure);
    return CopyRun::Failed;
  }
  fail(to, failure);
  // The copy may still be running: give it the fixed pause before its
  // folder is taken back.
  sys().sleep(kUnwaitedCopyPause);
  return CopyRun::Failed;
}

// Claims the batch file in the first of `places` whose folder can be
// written. A batch file that is there already stops the run, as a lock
// file does; only a folder that refuses the new file passes the claim on
// to the next place. On failure names the first place.
bool claimBatchFile(const std::vector<ByteString>& places, ByteString* batchFile,
                    Failure* failure) {
  Failure first;
  for (const ByteString& place : places) {
    Failure refused;
    switch (claimWorkingFile(place, kBatchChannel, &refused)) {
      case WorkingFileClaim::Claimed:
        *batchFile = place;
        return true;
      case WorkingFileClaim::InTheWay:
        *failure = refused;
        return false;
      case WorkingFileClaim::Failed:
        if (first.path.empty()) first = refused;
        break;
    }
  }
  *failure = first;
  return false;
}

bool emptyFile(const ByteString& path) {
  SysHandle file = sys().createFile(path.c_str(), kGenericWrite, kCreateAlways);
  return file != kInvalidHandle && sys().closeHandle(file);
}

}  // namespace

// The system's xcopy and the two paths come in the batch file's
// environment (see shellOpen), so that the line is ASCII and reads the same
// at any code page. /y and the input from nul: no question waits for an
// answer ("main.c" and "Main.c" of a case-sensitive folder).
ByteString copyCommandLine() {
  return "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n";
}

namespace {

bool nameBefore(const FolderEntry& left, const FolderEntry& right) {
  return left.exactName < right.exactName;
}

}  // namespace

bool folderCopyComplete(const std::vector<FolderEntry>& wanted, const ByteString& copy,
                        Failure* failure) {
  Failure unused;
  if (!failure) failure = &unused;
  if (sys().pathKind(copy.c_str()) != PathKind::Folder) return fail(copy, failure);
  std::vector<FolderEntry> found;
  if (!sys().listFolder(copy.c_str(), &found)) return fail(copy, failure);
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
      return fail(copiedFilePath(copy, file.name),
                  same.first == same.second ? kReasonNotCopied : kReasonSizeDiffers, failure);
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

FolderClaim claimNewFolder(const ByteString& folder, Failure* failure) {
  if (sys().createFolder(folder.c_str())) return FolderClaim::Claimed;
  fail(folder, failure);
  PathKind kind = sys().pathKind(folder.c_str());
  return kind == PathKind::Folder || kind == PathKind::File ? FolderClaim::Taken
                                                            : FolderClaim::Failed;
}

bool copyProjectFolder(const ByteString& from, const ByteString& to,
                       const ByteString& newProjectFile,
                       const std::vector<ByteString>& batchPlaces,
                       std::vector<FolderEntry>* copied, Failure* failure) {
  // An empty folder would be no argument at all to the copy.
  if (from.empty() || !filesTheCopyBrings(from, copied)) return fail(from, failure);
  ByteString batchFile;
  if (!claimBatchFile(batchPlaces, &batchFile, failure)) return false;
  bool written = writeChannel(kBatchChannel, copyCommandLine());
  written = closeChannel(kBatchChannel) && written;
  CopyRun copy = CopyRun::NotStarted;
  if (written)
    copy = runShellOpen(batchFile, from, to, failure);
  else
    fail(batchFile, failure);
  // Started from inside the source folder, the copy took the batch file
  // along: that copy is this run's too.
  if (samePathAsWindows(folderOf(batchFile), folderOf(from + separatorUsedBy(from))))
    removeMadeFile(copiedFilePath(to, batchFile.substr(folderOf(batchFile).size())));
  Failure notRemoved;
  bool removed = removeMadeFile(batchFile, &notRemoved);
  if (copy == CopyRun::NotStarted) return false;
  if (!removed) {
    *failure = notRemoved;
    return false;
  }
  // A copy that failed is named by the first file that did not arrive;
  // when every file did, by its own failure.
  Failure incomplete;
  if (!folderCopyComplete(*copied, to, &incomplete)) {
    // A source file that cannot be read (another program holds it) is why
    // its copy did not arrive: that file is named, with the system's reason.
    // One that cannot be looked up by its shown name ("caf?.c") tells
    // nothing.
    if (incomplete.path != to) {
      const ByteString source =
          copiedFilePath(from, incomplete.path.substr(folderOf(incomplete.path).size()));
      if (!readableNow(source, failure) && sys().pathKind(source.c_str()) != PathKind::Missing)
        return false;
    }
    *failure = incomplete;
    return false;
  }
  if (copy == CopyRun::Failed) return false;
  // The copied files are written by another process, which does not flush
  // them: the run does, before the workspace can list the copy, all in one
  // call. The new project file is left out: the rewrite replaces it and
  // flushes it then. Its copied bytes are dropped first, so that a flush
  // of the whole file system (syncfs) does not write them either.
  std::vector<FolderEntry> toFlush;
  for (const FolderEntry& file : *copied) {
    ByteString path = copiedFilePath(to, file.name);
    if (path != newProjectFile)
      toFlush.push_back(file);
    else if (!emptyFile(path))
      return fail(path, failure);
  }
  std::size_t failedAt = 0;
  if (!sys().flushFolderEntries(to.c_str(), toFlush, &failedAt))
    return fail(failedAt < toFlush.size() ? copiedFilePath(to, toFlush[failedAt].name) : to,
                failure);
  return true;
}

}  // namespace hwsdup
