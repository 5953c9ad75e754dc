#include "app/duplication_checks.h"

#include "app/folder_copy.h"
#include "app/path_rules.h"
#include "app/project_file_rewrite.h"
#include "app/run_state.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

bool fits(const ByteString& path) {
  return characterCount(path) <= static_cast<std::size_t>(kLongestPath);
}

ByteString tooLong() { return pathTooLongReason(numberToText(kLongestPath)); }

// The batch file in the user's temporary folder, for a current folder that
// cannot be written; empty when there is no such second place.
ByteString batchFileInTempFolder() {
  ByteString folder;
  if (!sys().tempFolder(&folder)) return "";
  ByteString path = folder + kBatchFileName;
  if (!fits(path) || samePathAsWindows(path, run.batchFilePath)) return "";
  return path;
}

}  // namespace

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
  for (const ByteString& path : {run.newFolder, run.batchFilePath})
    if (!fits(path)) return fail(Phase::Copy, path, tooLong(), failure);
  for (const FolderEntry& file : copied) {
    ByteString path = copiedFilePath(run.newFolder, file.name);
    if (!fits(path)) return fail(Phase::Copy, path, tooLong(), failure);
  }
  if (!fits(run.newProjectFile))
    return fail(Phase::ProjectFile, run.newProjectFile, tooLong(), failure);
  for (const ByteString& path : {run.tempCopyPath, run.backupPath, run.backupDraftPath})
    if (!fits(path)) return fail(Phase::Workspace, path, tooLong(), failure);

  for (const ByteString& path : {run.workspacePath, run.backupPath})
    if (sys().isReadOnly(path.c_str()))
      return fail(Phase::Workspace, path, kReasonReadOnly, failure);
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
