#include "app/run_sequence.h"

#include <cstdlib>
#include <vector>

#include "app/duplication_checks.h"
#include "app/folder_copy.h"
#include "app/new_project_check.h"
#include "app/path_rules.h"
#include "app/project_file_rewrite.h"
#include "app/project_list.h"
#include "app/rollback.h"
#include "app/run_state.h"
#include "app/workspace_update.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "textio/console.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

const ByteString kWorkspaceExtension = ".hws";
constexpr std::int32_t kShortestNewName = 3;

constexpr std::uint32_t kLongPause = 3000;
constexpr std::uint32_t kShortPause = 2000;

[[noreturn]] void endWith(const ByteString& message, std::uint32_t pause,
                          std::uint32_t exitCode) {
  printLine(message);
  sys().sleep(pause);
  endProgram(exitCode);
}

[[noreturn]] void refuse(const ByteString& message, std::uint32_t pause) {
  endWith(message, pause, kExitDone);
}

// A path that failed, then why, when that can be told.
void printFailure(const Failure& failure) {
  printLine(failure.path);
  if (!failure.reason.empty()) printLine(failure.reason);
}

// A phase that did not work: the path it was working on and why, then the
// message.
[[noreturn]] void failPhase(const Failure& failure, const ByteString& message) {
  printFailure(failure);
  endWith(message, kLongPause, kExitFailed);
}

// A failure of the system call that has just failed on `path`.
Failure systemFailure(const ByteString& path) {
  Failure failure;
  fail(path, &failure);
  return failure;
}

const ByteString& messageOf(Phase phase) {
  switch (phase) {
    case Phase::Copy:
      return kCopyFailed;
    case Phase::ProjectFile:
      return kProjectFileFailed;
    case Phase::Workspace:
      break;
  }
  return kWorkspaceFailed;
}

// A phase that failed once the new folder was claimed: what the run made is
// taken back first. The path that failed and why come first, then any path
// that could not be removed and why, then the message.
[[noreturn]] void failAndTakeBack(const Failure& failure, Phase phase) {
  std::vector<ByteString> made;
  for (const FolderEntry& file : run.copiedFiles) made.push_back(file.name);
  made.push_back(run.newProjectFile.substr(folderOf(run.newProjectFile).size()));
  std::vector<Failure> notRemoved = removeNewProject(run.newFolder, made);
  printFailure(failure);
  for (const Failure& left : notRemoved) printFailure(left);
  endWith(messageOf(phase), kLongPause, kExitFailed);
}

void ask(const ByteString& prompt) {
  if (promptInput(prompt) == PromptResult::InputEnded)
    endWith(kInputEnded, kShortPause, kExitFailed);
}

}  // namespace

void endProgram(std::uint32_t exitCode) {
  sys().exitProcess(exitCode);
  std::abort();  // ExitProcess does not return.
}

void runDialogue() {
  initConsole();
  printLine(kTitle);

  setSingleTarget(run.workspacePath);
  ask(kAskWorkspace);
  // A path cannot hold a double quote: a pair around it comes from pasting.
  run.workspacePath = withoutSurroundingQuotes(run.workspacePath);
  if (findText(1, run.workspacePath, kWorkspaceExtension) == 0)
    refuse(kRefuseWorkspace, kLongPause);
  if (sys().pathKind(run.workspacePath.c_str()) == PathKind::Missing)
    failPhase({run.workspacePath, ""}, kWorkspaceMissing);

  if (!listWorkspaceProjects()) failPhase(systemFailure(run.workspacePath), kWorkspaceReadFailed);

  setSingleTarget(run.sourceNumber);
  ask(kAskSourceNumber);
  if (!sourceNumberInTable() || compareText(sourceEntry().name, "") == 2)
    refuse(kRefuseNumber, kShortPause);

  run.newName = "";
  setSingleTarget(run.newName);
  ask(kAskNewName);
  if (textLength(run.newName) < kShortestNewName)
    refuse(kRefuseShortName, kShortPause);

  if (!deriveProjectFolders()) failPhase(systemFailure(run.workspacePath), kCopyFailed);
  switch (checkNewProject()) {
    case NameCheck::UnusableCharacters:
      refuse(kBadCharacters, kShortPause);
    case NameCheck::AlreadyUsed:
      refuse(kNameInUse, kShortPause);
    case NameCheck::LookupFailed:
      failPhase(systemFailure(run.newFolder), kCopyFailed);
    case NameCheck::Accepted:
      break;
  }
  PhaseFailure check;
  if (!checkBeforeWriting(&check)) failPhase(check, messageOf(check.phase));
  if (newFolderTakesAWorkingFilesPlace()) refuse(kNameInUse, kShortPause);
  // The name is this run's once its folder is: a run that loses the race
  // for it has written nothing.
  Failure failure;
  switch (claimNewFolder(run.newFolder, &failure)) {
    case FolderClaim::Taken:
      refuse(kNameInUse, kShortPause);
    case FolderClaim::Failed:
      failPhase(failure, kCopyFailed);
    case FolderClaim::Claimed:
      break;
  }

  printText(sourceEntry().name);
  printText(kCopyJoin);
  printText(run.newName);
  printLine(kCopySuffix);

  printLine(kHeaderCopy);
  std::vector<ByteString> batchPlaces = {run.batchFilePath};
  if (!run.tempBatchFilePath.empty()) batchPlaces.push_back(run.tempBatchFilePath);
  if (!copyProjectFolder(sourceEntry().folder, run.newFolder, batchPlaces, &run.copiedFiles,
                         &failure))
    failAndTakeBack(failure, Phase::Copy);

  printLine(kHeaderProjectFile);
  if (!rewriteProjectFile(&failure)) failAndTakeBack(failure, Phase::ProjectFile);

  printLine(kHeaderWorkspace);
  if (!updateWorkspaceFile(&failure)) failAndTakeBack(failure, Phase::Workspace);

  printLine(kFinished);
  sys().sleep(kLongPause);
  endProgram(kExitDone);
}

}  // namespace hwsdup
