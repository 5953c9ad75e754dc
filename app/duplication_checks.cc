#include "app/duplication_checks.h"

#include "app/folder_copy.h"
#include "app/path_rules.h"
#include "app/project_file_rewrite.h"
#include "app/run_state.h"
#include "app/working_files.h"
#include "platform/platform.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

bool fail(Phase phase, const ByteString& path, PhaseFailure* failure) {
  failure->phase = phase;
  failure->path = path;
  return false;
}

bool fits(const ByteString& path) {
  return characterCount(path) <= static_cast<std::size_t>(kLongestPath);
}

bool readable(const ByteString& path) {
  bool opened = openChannel(path, kRead, kInputChannel);
  closeChannel(kInputChannel);
  return opened;
}

}  // namespace

bool checkBeforeWriting(PhaseFailure* failure) {
  const ProjectEntry& source = sourceEntry();
  if (!sys().fullPathName(kBatchFileName.c_str(), &run.batchFilePath))
    return fail(Phase::Copy, kBatchFileName, failure);
  run.tempCopyPath = run.workspaceFolder + kTempFileName;
  run.backupPath = run.workspacePath + kBackupSuffix;
  run.backupDraftPath = run.workspacePath + kBackupDraftSuffix;

  if (!readable(source.projectFile) ||
      !deriveNewProjectFile(source, run.newFolder, &run.newProjectFile))
    return fail(Phase::ProjectFile, source.projectFile, failure);
  if (!run.projectSectionClosed)
    return fail(Phase::Workspace, run.workspacePath, failure);

  std::vector<FolderEntry>& copied = run.copiedFiles;
  if (!filesTheCopyBrings(source.folder, &copied))
    return fail(Phase::Copy, source.folder, failure);
  for (const ByteString& path : {run.newFolder, run.batchFilePath})
    if (!fits(path)) return fail(Phase::Copy, path, failure);
  for (const FolderEntry& file : copied) {
    ByteString path = copiedFilePath(run.newFolder, file.name);
    if (!fits(path)) return fail(Phase::Copy, path, failure);
  }
  if (!fits(run.newProjectFile))
    return fail(Phase::ProjectFile, run.newProjectFile, failure);
  for (const ByteString& path : {run.tempCopyPath, run.backupPath, run.backupDraftPath})
    if (!fits(path)) return fail(Phase::Workspace, path, failure);

  for (const ByteString& path : {run.workspacePath, run.backupPath})
    if (sys().isReadOnly(path.c_str())) return fail(Phase::Workspace, path, failure);
  return true;
}

bool newFolderTakesAWorkingFilesPlace() {
  const ByteString workspaceName = run.workspacePath.substr(folderOf(run.workspacePath).size());
  for (const ByteString& name :
       {kTempFileName, workspaceName + kBackupSuffix, workspaceName + kBackupDraftSuffix})
    if (sameNameAsWindows(run.newName, name)) return true;
  return samePathAsWindows(run.newFolder, run.batchFilePath);
}

}  // namespace hwsdup
