#include "app/folder_copy.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/moved_workspace.h"
#include "app/path_rules.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "textio/file_writer.h"

namespace hwsdup {
namespace {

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
                    std::unique_ptr<FileWriter>* writer, Failure* failure) {
  Failure first;
  for (const ByteString& place : places) {
    Failure refused;
    switch (claimWorkingFile(place, writer, &refused)) {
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

bool emptyFile(const ByteString& path, Failure* failure) {
  FileWriter file(path, FileWriter::Create::Always);
  return file.close() || failWithSystemError(path, file.error(), failure);
}

}  // namespace

// The system's xcopy and the two paths come in the batch file's
// environment (see shellOpen), so that the line is ASCII and reads the same
// at any code page. /y and the input from nul: no question waits for an
// answer ("main.c" and "Main.c" of a case-sensitive folder).
ByteString copyCommandLine(const ByteString& switches) {
  return "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\"" + switches + " <nul\r\n";
}

namespace {

bool nameBefore(const FolderEntry& left, const FolderEntry& right) {
  return left.exactName < right.exactName;
}

// Whether the listed folder `listed` of the copy holds each of the
// `wanted` files that `parent` (none: the copy itself) holds, by exact name
// and size; otherwise names the first that does not, under `copy`.
bool listedFolderComplete(const std::vector<FolderEntry>& wanted, const FolderEntry* parent,
                          const ByteString& copy, Failure* failure) {
  const ByteString listed = parent ? copiedFilePath(copy, parent->name) : copy;
  if (sys().pathKind(listed.c_str()) != PathKind::Folder) return fail(listed, failure);
  std::vector<FolderEntry> found;
  if (!sys().listFolder(listed.c_str(), &found)) return fail(listed, failure);
  // The copied files in order of name, so that each wanted file is looked
  // up rather than compared with every copied one.
  found.erase(std::remove_if(found.begin(), found.end(),
                             [](const FolderEntry& entry) { return entry.isFolder; }),
              found.end());
  if (parent)
    for (FolderEntry& entry : found) entry.exactName = exactNameInFolder(*parent, entry);
  std::sort(found.begin(), found.end(), nameBefore);
  const ByteString inFolder = parent ? parent->name + "\\" : "";
  for (const FolderEntry& file : wanted) {
    if (file.isFolder || file.leftOutByCopy || folderOf(file.name) != inFolder) continue;
    auto same = std::equal_range(found.begin(), found.end(), file, nameBefore);
    if (std::none_of(same.first, same.second,
                     [&](const FolderEntry& copied) { return copied.size == file.size; }))
      return fail(copiedFilePath(copy, file.name),
                  same.first == same.second ? kReasonNotCopied : kReasonSizeDiffers, failure);
  }
  return true;
}

}  // namespace

bool folderCopyComplete(const std::vector<FolderEntry>& wanted, const ByteString& copy,
                        Failure* failure) {
  return treeCopyComplete(wanted, {}, copy, failure);
}

bool treeCopyComplete(const std::vector<FolderEntry>& wanted,
                      const std::vector<FolderEntry>& folders, const ByteString& copy,
                      Failure* failure) {
  Failure unused;
  if (!failure) failure = &unused;
  if (!listedFolderComplete(wanted, nullptr, copy, failure)) return false;
  for (const FolderEntry& folder : folders)
    if (!listedFolderComplete(wanted, &folder, copy, failure)) return false;
  return true;
}

bool filesTheTreeCopyBrings(const ByteString& folder, std::vector<FolderEntry>* files,
                            std::vector<FolderEntry>* folders, ByteString* failedFolder) {
  files->clear();
  folders->clear();
  // Lists one folder of the tree; `parent` is none for `folder` itself.
  auto take = [&](const FolderEntry* parent) {
    const ByteString path = parent ? copiedFilePath(folder, parent->name) : folder;
    std::vector<FolderEntry> entries;
    if (!sys().listFolder(path.c_str(), &entries)) {
      *failedFolder = path;
      return false;
    }
    for (FolderEntry entry : entries) {
      if (entry.leftOutByCopy) continue;
      if (parent) {
        entry.exactName = exactNameInFolder(*parent, entry);
        entry.name = parent->name + "\\" + entry.name;
      }
      (entry.isFolder ? folders : files)->push_back(entry);
    }
    return true;
  };
  if (!take(nullptr)) return false;
  // Each folder is looked into after those before it: the tree, level by
  // level, each subfolder after the one that holds it.
  for (std::size_t i = 0; i < folders->size(); ++i) {
    const FolderEntry parent = (*folders)[i];
    if (!take(&parent)) return false;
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

namespace {

// Writes the batch file, has the shell run it, waits for the copy and
// removes the batch file again. Gives how the copy ran; on failure
// `failure` names the batch file or the new folder.
CopyRun runBatchCopy(const DuplicationPlan& plan, Failure* failure) {
  const ByteString& from = plan.source.folder;
  const ByteString& to = plan.newFolder;
  std::vector<ByteString> places = {plan.working.batchFile};
  if (!plan.working.tempBatchFile.empty()) places.push_back(plan.working.tempBatchFile);
  ByteString batchFile;
  std::unique_ptr<FileWriter> writer;
  if (!claimBatchFile(places, &batchFile, &writer, failure)) return CopyRun::NotStarted;
  bool written = writer->write(copyCommandLine(plan.copySubfolders ? kSubfolderSwitches : ""));
  written = writer->close() && written;
  CopyRun copy = CopyRun::NotStarted;
  if (written)
    copy = runShellOpen(batchFile, from, to, failure);
  else
    failWithSystemError(batchFile, writer->error(), failure);
  // Started from inside the source folder (or, with /s, the tree below
  // it), the copy took the batch file along: that copy is this run's too.
  ByteString batchCopy;
  if (placeUnder(batchFile, from, to, &batchCopy) &&
      (plan.copySubfolders || samePathAsWindows(folderOf(batchFile), folderOf(from + separatorUsedBy(from)))))
    removeMadeFile(batchCopy);
  // A batch file that stays would stop every later run: the copy ends
  // here, named by it.
  Failure notRemoved;
  if (!removeMadeFile(batchFile, &notRemoved) && copy != CopyRun::NotStarted) {
    *failure = notRemoved;
    return CopyRun::NotStarted;
  }
  return copy;
}

// A copy that did not bring every file is named by the first file that did
// not arrive; a source file that cannot be read (another program holds
// it) is why, and is named with the system's reason. One that cannot be
// looked up by its shown name ("caf?.c") tells nothing.
bool copyArrived(const DuplicationPlan& plan, Failure* failure) {
  Failure incomplete;
  if (treeCopyComplete(plan.copiedFiles, plan.copiedFolders, plan.newFolder, &incomplete))
    return true;
  const ByteString inCopy = plan.newFolder + separatorUsedBy(plan.newFolder);
  if (incomplete.path.size() > inCopy.size() &&
      incomplete.path.compare(0, inCopy.size(), inCopy) == 0 &&
      std::none_of(plan.copiedFolders.begin(), plan.copiedFolders.end(),
                   [&](const FolderEntry& folder) {
                     return copiedFilePath(plan.newFolder, folder.name) == incomplete.path;
                   })) {
    const ByteString source =
        copiedFilePath(plan.source.folder, incomplete.path.substr(inCopy.size()));
    if (!readableNow(source, failure) && sys().pathKind(source.c_str()) != PathKind::Missing)
      return false;
  }
  *failure = incomplete;
  return false;
}

// The copied files are written by another process, which does not flush
// them: the run does, before the workspace can list the copy, all in one
// call. The new project file is left out: the rewrite replaces it and
// flushes it then. Its copied bytes are dropped first, so that a flush of
// the whole file system (syncfs) does not write them either.
bool flushCopy(const DuplicationPlan& plan, Failure* failure) {
  std::vector<FolderEntry> toFlush;
  for (const FolderEntry& file : plan.copiedFiles) {
    ByteString path = copiedFilePath(plan.newFolder, file.name);
    if (path != plan.newProjectFile)
      toFlush.push_back(file);
    else if (!emptyFile(path, failure))
      return false;
  }
  std::size_t failedAt = 0;
  if (sys().flushFolderEntries(plan.newFolder.c_str(), toFlush, &failedAt)) return true;
  return fail(failedAt < toFlush.size() ? copiedFilePath(plan.newFolder, toFlush[failedAt].name)
                                        : plan.newFolder,
              failure);
}

}  // namespace

bool copyProjectFolder(const DuplicationPlan& plan, Failure* failure) {
  const CopyRun copy = runBatchCopy(plan, failure);
  if (copy == CopyRun::NotStarted) return false;
  // A copy that failed is named by the first file that did not arrive;
  // when every file did, by its own failure.
  if (!copyArrived(plan, failure)) return false;
  return copy == CopyRun::Done && flushCopy(plan, failure);
}

}  // namespace hwsdup
