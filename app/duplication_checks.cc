#include "app/duplication_checks.h"

#include "app/folder_copy.h"
#include "app/moved_workspace.h"
#include "app/needed_files.h"
#include "app/path_rules.h"
#include "app/project_file_rewrite.h"
#include "app/working_files.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"

namespace hwsdup {
namespace {

// Whether the workspace's volume has room for the new folder, the copy, the
// new project file, the backup's draft and the new workspace in "tmp.txt",
// each file in whole allocation units (a 100-byte file takes 4096 bytes of
// NTFS, 32 KiB of a large FAT32 medium): a full disk would otherwise show
// only once the copy has come up short.
bool roomForTheRun(const DuplicationPlan& plan, PhaseFailure* failure) {
  std::uint64_t free = 0;
  std::uint32_t unit = 1;
  if (!sys().freeSpace(plan.workspaceFolder.c_str(), &free, &unit))
    return fail(Phase::Copy, plan.workspaceFolder, failure);
  auto taken = [unit](std::uint64_t size) { return (size + unit - 1) / unit * unit; };
  // The new folder and each subfolder the copy makes.
  std::uint64_t needed = unit * (1 + plan.copiedFolders.size());
  for (const FolderEntry& file : plan.copiedFiles) needed += taken(file.size);
  const std::uint64_t newLine = newProjectLine(plan).size();
  // The new project file as the rewrite will write it: "motor" copied as
  // "drive_with_a_long_name" grows with each reference to the folder.
  std::uint64_t newProjectFile = 0;
  Failure unread;
  if (!rewrittenSize(plan.source.projectFile, renamingOf(plan),
                     &newProjectFile, &unread)) {
    static_cast<Failure&>(*failure) = unread;
    failure->phase = Phase::ProjectFile;
    return false;
  }
  needed += taken(newProjectFile);
  const std::uint32_t size = fileSizeOf(plan.workspacePath);
  if (size == kInvalidFilePosition) return fail(Phase::Copy, plan.workspacePath, failure);
  needed += taken(size) + taken(size + newLine);
  if (free < needed)
    return fail(Phase::Copy, plan.workspaceFolder, noRoomReason(needed, free), failure);
  return true;
}

// The workspace and its backup are each replaced in one step at the end.
// A program that holds one of them (an editor, the IDE), even sharing its
// deletion, is named now, before the copy; another run reading it holds it
// for a moment only, and is waited for.
bool workspaceReplaceable(const ByteString& workspacePath, PhaseFailure* failure) {
  Replaceable state = Replaceable::Unknown;
  auto replaceable = [&] {
    state = sys().canReplace(workspacePath.c_str());
    return state == Replaceable::Yes;
  };
  if (retryWhileHeld(replaceable, [&state] { return state == Replaceable::Held; })) return true;
  if (state == Replaceable::Held)
    return fail(Phase::Workspace, workspacePath, kReasonHeld, failure);
  return fail(Phase::Workspace, workspacePath, failure);
}

// The batch file in the user's temporary folder, for a current folder that
// cannot be written; empty when there is no such second place.
ByteString batchFileInTempFolder(const ByteString& batchFile) {
  ByteString folder;
  if (!sys().tempFolder(&folder)) return "";
  ByteString path = folder + kBatchFileName;
  if (!fitsInLongestPath(path) || samePathAsWindows(path, batchFile)) return "";
  return path;
}

// The project file is edited as code page 932 text, a line at a time: one
// that begins with a UTF-16 byte order mark (FF FE or FE FF) is refused
// before anything is written, as the rewrite would cut it at each 0x0A
// byte. The file must open to be read.
bool projectFileEditable(const ByteString& path, PhaseFailure* failure) {
  SysHandle file = sys().createFile(path.c_str(), kGenericRead, kOpenExisting);
  if (file == kInvalidHandle) return fail(Phase::ProjectFile, path, failure);
  unsigned char start[2] = {0, 0};
  std::uint32_t read = 0;
  const bool ok = sys().readFile(file, start, sizeof start, &read);
  const std::uint32_t error = ok ? 0 : sys().lastSystemError();
  sys().closeHandle(file);
  if (!ok) {
    failWithSystemError(path, error, failure);
    failure->phase = Phase::ProjectFile;
    return false;
  }
  if (read == 2 && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)))
    return fail(Phase::ProjectFile, path, kReasonUtf16, failure);
  return true;
}

}  // namespace

bool copyBrings(const DuplicationPlan& plan, const ByteString& path) {
  const ByteString inFolder = plan.source.folder + separatorUsedBy(plan.source.folder);
  if (path.size() <= inFolder.size() || !samePathAsWindows(path.substr(0, inFolder.size()), inFolder))
    return false;
  const ByteString relative = path.substr(inFolder.size());
  for (const FolderEntry& file : plan.copiedFiles)
    if (samePathAsWindows(file.name, relative)) return true;
  return false;
}

bool fitsInLongestPath(const ByteString& path) {
  return characterCount(path) <= static_cast<std::size_t>(kLongestPath);
}

ByteString tooLongReason() { return pathTooLongReason(numberToText(kLongestPath)); }

namespace {

// The working files' places: "copy.bat" in the current folder (and the
// temporary folder), "tmp.txt" and the backup beside the workspace.
bool placeWorkingFiles(DuplicationPlan* plan, PhaseFailure* failure) {
  WorkingFiles& working = plan->working;
  if (!sys().fullPathName(kBatchFileName.c_str(), &working.batchFile))
    return fail(Phase::Copy, kBatchFileName, failure);
  working.tempBatchFile = batchFileInTempFolder(working.batchFile);
  working.tempCopy = plan->workspaceFolder + kTempFileName;
  working.backup = plan->workspacePath + kBackupSuffix;
  working.backupDraft = plan->workspacePath + kBackupDraftSuffix;
  return true;
}

// The source project file: one the rewrite can edit, directly in its
// folder; the new project file's name; the files it needs in subfolders
// and its session files.
bool readProjectFile(bool sectionClosed, DuplicationPlan* plan, PhaseFailure* failure) {
  const ProjectEntry& source = plan->source;
  // A project at a drive's root ("T:\") names its files as every path on
  // the drive starts: its references cannot be told from the others.
  if (endsWithSeparator(source.folder))
    return fail(Phase::ProjectFile, source.folder, kReasonProjectAtRoot, failure);
  if (!projectFileEditable(source.projectFile, failure)) return false;
  if (!liesDirectlyInFolder(source.projectFile, source.folder))
    return fail(Phase::ProjectFile, source.projectFile, kReasonOutsideFolder, failure);
  if (!deriveNewProjectFile(source, plan->newFolder, &plan->newProjectFile))
    return fail(Phase::ProjectFile, source.projectFile, kReasonNotProjectFileName, failure);
  if (!sectionClosed)
    return fail(Phase::Workspace, plan->workspacePath, kReasonNoSectionEnd, failure);
  NeededFiles needed;
  if (!readNeededFiles(source.projectFile, FolderPattern(source.folder), &needed, failure,
                       FolderPattern(plan->sourceFolderAsRecorded)) ||
      !readSessionFiles(source.projectFile, source.folder, &plan->sessionFiles, failure)) {
    failure->phase = Phase::ProjectFile;
    return false;
  }
  plan->neededFiles = needed.files;
  return true;
}

// What the copy brings, and whether every path the run makes fits. Only
// the session files the copy brings are rewritten, and not the project
// file itself.
bool listTheCopy(DuplicationPlan* plan, PhaseFailure* failure) {
  const ProjectEntry& source = plan->source;
  const WorkingFiles& working = plan->working;
  // xcopy /E into a folder inside the tree it copies would copy the copy.
  ByteString inside;
  if (plan->copySubfolders && placeUnder(plan->newFolder, source.folder, source.folder, &inside))
    return fail(Phase::Copy, plan->newFolder, kReasonCopyIntoItself, failure);
  ByteString unlisted = source.folder;
  if (plan->copySubfolders
          ? !filesTheTreeCopyBrings(source.folder, &plan->copiedFiles, &plan->copiedFolders,
                                    &unlisted)
          : !filesTheCopyBrings(source.folder, &plan->copiedFiles))
    return fail(Phase::Copy, unlisted, failure);
  if (!fitsInLongestPath(working.batchFile))
    return fail(Phase::Copy, working.batchFile, tooLongReason(), failure);
  for (const auto* entries : {&plan->copiedFolders, &plan->copiedFiles})
    for (const FolderEntry& entry : *entries) {
      ByteString path = copiedFilePath(plan->newFolder, entry.name);
      if (!fitsInLongestPath(path)) return fail(Phase::Copy, path, tooLongReason(), failure);
    }
  if (!fitsInLongestPath(plan->newProjectFile))
    return fail(Phase::ProjectFile, plan->newProjectFile, tooLongReason(), failure);
  std::vector<ByteString> sessions;
  for (const ByteString& session : plan->sessionFiles)
    if (!samePathAsWindows(session, source.projectFile) && copyBrings(*plan, session))
      sessions.push_back(session);
  plan->sessionFiles = sessions;
  for (const ByteString& path : {working.tempCopy, working.backup, working.backupDraft})
    if (!fitsInLongestPath(path)) return fail(Phase::Workspace, path, tooLongReason(), failure);
  return true;
}

// The workspace and its backup can be replaced: not read-only, held by no
// other program. A first run has no backup to replace; a folder in its
// place fails the update, with the system's reason.
bool workspaceWritable(const DuplicationPlan& plan, PhaseFailure* failure) {
  for (const ByteString& path : {plan.workspacePath, plan.working.backup})
    if (sys().isReadOnly(path.c_str()))
      return fail(Phase::Workspace, path, kReasonReadOnly, failure);
  if (!workspaceReplaceable(plan.workspacePath, failure)) return false;
  return sys().pathKind(plan.working.backup.c_str()) != PathKind::File ||
         workspaceReplaceable(plan.working.backup, failure);
}

// The batch file, the workspace's lock and the backup's draft, when
// another run has them now (the draft lives while that run holds the
// lock), are waited for as the copy and the update would wait; one that
// stays was left by an interrupted run, or is the user's own "copy.bat",
// and is named before anything is written.
bool workingFilesFree(const WorkingFiles& working, PhaseFailure* failure) {
  const struct {
    const ByteString& path;
    Phase phase;
  } workingFiles[] = {{working.batchFile, Phase::Copy},
                      {working.tempCopy, Phase::Workspace},
                      {working.backupDraft, Phase::Workspace}};
  for (const auto& file : workingFiles) {
    const ByteString& path = file.path;
    auto gone = [&path] { return sys().pathKind(path.c_str()) == PathKind::Missing; };
    if (!retryWhileHeld(gone, [] { return true; }))
      return fail(file.phase, path, kReasonInTheWay, failure);
  }
  return true;
}

}  // namespace

bool checkBeforeWriting(bool sectionClosed, DuplicationPlan* plan, PhaseFailure* failure) {
  return placeWorkingFiles(plan, failure) && readProjectFile(sectionClosed, plan, failure) &&
         listTheCopy(plan, failure) && workspaceWritable(*plan, failure) &&
         roomForTheRun(*plan, failure) && workingFilesFree(plan->working, failure);
}

bool newFolderTakesAWorkingFilesPlace(const DuplicationPlan& plan) {
  const ByteString workspaceName = plan.workspacePath.substr(folderOf(plan.workspacePath).size());
  for (const ByteString& name :
       {kTempFileName, workspaceName + kBackupSuffix, workspaceName + kBackupDraftSuffix})
    if (sameNameAsWindows(plan.newName, name)) return true;
  const WorkingFiles& working = plan.working;
  return samePathAsWindows(plan.newFolder, working.batchFile) ||
         (!working.tempBatchFile.empty() && samePathAsWindows(plan.newFolder, working.tempBatchFile));
}

}  // namespace hwsdup
