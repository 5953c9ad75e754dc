#include "app/duplication_checks.h"

#include "app/folder_copy.h"
#include "app/path_rules.h"
#include "app/project_file_rewrite.h"
#include "app/run_state.h"
#include "app/working_files.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

// Whether the workspace's volume has room for the new folder, the copy, the
// new project file, the backup's draft and the new workspace in "tmp.txt",
// each file in whole allocation units (a 100-byte file takes 4096 bytes of
// NTFS, 32 KiB of a large FAT32 medium): a full disk would otherwise show
// only once the copy has come up short.
bool roomForTheRun(PhaseFailure* failure) {
  std::uint64_t free = 0;
  std::uint32_t unit = 1;
  if (!sys().freeSpace(run.workspaceFolder.c_str(), &free, &unit))
    return fail(Phase::Copy, run.workspaceFolder, failure);
  auto taken = [unit](std::uint64_t size) { return (size + unit - 1) / unit * unit; };
  std::uint64_t needed = unit;  // the new folder
  for (const FolderEntry& file : run.copiedFiles) needed += taken(file.size);
  const std::uint64_t newLine =
      formatProjectLine({run.newName, run.newFolder, run.newProjectFile}).size();
  for (const ByteString& path : {sourceEntry().projectFile, run.workspacePath}) {
    std::uint32_t size = fileSizeOf(path);
    if (size == kInvalidFilePosition) return fail(Phase::Copy, path, failure);
    needed += taken(size);
    if (path == run.workspacePath) needed += taken(size + newLine);
  }
  if (free < needed)
    return fail(Phase::Copy, run.workspaceFolder, noRoomReason(needed, free), failure);
  return true;
}

// The workspace is replaced in one step at the end. A program that holds
// it without sharing that (an editor, the IDE) is named now, before the
// copy; another run reading it holds it for a moment only, and is waited
// for.
bool workspaceReplaceable(PhaseFailure* failure) {
  Replaceable state = Replaceable::Unknown;
  auto replaceable = [&state] {
    state = sys().canReplace(run.workspacePath.c_str());
    return state == Replaceable::Yes;
  };
  if (retryWhileHeld(replaceable, [&state] { return state == Replaceable::Held; })) return true;
  if (state == Replaceable::Held)
    return fail(Phase::Workspace, run.workspacePath, kReasonHeld, failure);
  return fail(Phase::Workspace, run.workspacePath, failure);
}

// The batch file in the user's temporary folder, for a current folder that
// cannot be written; empty when there is no such second place.
ByteString batchFileInTempFolder() {
  ByteString folder;
  if (!sys().tempFolder(&folder)) return "";
  ByteString path = folder + kBatchFileName;
  if (!fitsInLongestPath(path) || samePathAsWindows(path, run.batchFilePath)) return "";
  return path;
}

}  // namespace

bool fitsInLongestPath(const ByteString& path) {
  return characterCount(path) <= static_cast<std::size_t>(kLongestPath);
}

ByteString tooLongReason() { return pathTooLongReason(numberToText(kLongestPath)); }

bool checkBeforeWriting(PhaseFailure* failure) {
  const ProjectEntry& source = sourceEntry();
  if (!sys().fullPathName(kBatchFileName.c_str(), &run.batchFilePath))
    return fail(Phase::Copy, kBatchFileName, failure);
  run.tempBatchFilePath = batchFileInTempFolder();
  run.tempCopyPath = run.workspaceFolder + kTempFileName;
  run.backupPath = run.workspacePath + kBackupSuffix;
  run.backupDraftPath = run.workspacePath + kBackupDraftSuffix;

  if (!readableNow(source.projectFile, failure)) {
    failure->phase = Phase::ProjectFile;
    return false;
  }
  if (!liesDirectlyInFolder(source.projectFile, source.folder))
    return fail(Phase::ProjectFile, source.projectFile, kReasonOutsideFolder, failure);
  if (!deriveNewProjectFile(source, run.newFolder, &run.newProjectFile))
    return fail(Phase::ProjectFile, source.projectFile, "", failure);
  if (!run.projectSectionClosed)
    return fail(Phase::Workspace, run.workspacePath, kReasonNoSectionEnd, failure);

  std::vector<FolderEntry>& copied = run.copiedFiles;
  if (!filesTheCopyBrings(source.folder, &copied))
    return fail(Phase::Copy, source.folder, failure);
  if (!fitsInLongestPath(run.batchFilePath)) return fail(Phase::Copy, run.batchFilePath, tooLongReason(), failure);
  for (const FolderEntry& file : copied) {
    ByteString path = copiedFilePath(run.newFolder, file.name);
    if (!fitsInLongestPath(path)) return fail(Phase::Copy, path, tooLongReason(), failure);
  }
  if (!fitsInLongestPath(run.newProjectFile))
    return fail(Phase::ProjectFile, run.newProjectFile, tooLongReason(), failure);
  for (const ByteString& path : {run.tempCopyPath, run.backupPath, run.backupDraftPath})
    if (!fitsInLongestPath(path)) return fail(Phase::Workspace, path, tooLongReason(), failure);

  for (const ByteString& path : {run.workspacePath, run.backupPath})
    if (sys().isReadOnly(path.c_str()))
      return fail(Phase::Workspace, path, kReasonReadOnly, failure);
  if (!workspaceReplaceable(failure) || !roomForTheRun(failure)) return false;
  // The workspace's lock and the backup's draft, when another run has them
  // now (the draft lives while that run holds the lock), are waited for as
  // the update would wait; one that stays was left by an interrupted run
  // and is named before anything is written.
  for (const ByteString* path : {&run.tempCopyPath, &run.backupDraftPath}) {
    auto gone = [path] { return sys().pathKind(path->c_str()) == PathKind::Missing; };
    if (!retryWhileHeld(gone, [] { return true; }))
      return fail(Phase::Workspace, *path, kReasonInTheWay, failure);
  }
  return true;
}

bool newFolderTakesAWorkingFilesPlace() {
  const ByteString workspaceName = run.workspacePath.substr(folderOf(run.workspacePath).size());
  for (const ByteString& name :
       {kTempFileName, workspaceName + kBackupSuffix, workspaceName + kBackupDraftSuffix})
    if (sameNameAsWindows(run.newName, name)) return true;
  return samePathAsWindows(run.newFolder, run.batchFilePath) ||
         (!run.tempBatchFilePath.empty() && samePathAsWindows(run.newFolder, run.tempBatchFilePath));
}

}  // namespace hwsdup
