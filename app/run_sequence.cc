#include "app/run_sequence.h"

#include <cstdlib>

#include "app/folder_copy.h"
#include "app/new_project_check.h"
#include "app/project_file_rewrite.h"
#include "app/project_list.h"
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

// A phase that did not work: the path it was working on, then the message.
[[noreturn]] void failPhase(const ByteString& path, const ByteString& message) {
  printLine(path);
  endWith(message, kLongPause, kExitFailed);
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
  if (findText(1, run.workspacePath, kWorkspaceExtension) == 0)
    refuse(kRefuseWorkspace, kLongPause);

  if (!listWorkspaceProjects()) failPhase(run.workspacePath, kWorkspaceReadFailed);

  setSingleTarget(run.sourceNumber);
  ask(kAskSourceNumber);
  if (!sourceNumberInTable() || compareText(sourceEntry().name, "") == 2)
    refuse(kRefuseNumber, kShortPause);

  run.newName = "";
  setSingleTarget(run.newName);
  ask(kAskNewName);
  if (textLength(run.newName) < kShortestNewName)
    refuse(kRefuseShortName, kShortPause);

  deriveProjectFolders();
  switch (checkNewProject()) {
    case NameCheck::UnusableCharacters:
      refuse(kBadCharacters, kShortPause);
    case NameCheck::AlreadyUsed:
      refuse(kNameInUse, kShortPause);
    case NameCheck::LookupFailed:
      failPhase(run.newFolder, kCopyFailed);
    case NameCheck::Accepted:
      break;
  }

  printText(sourceEntry().name);
  printText(kCopyJoin);
  printText(run.newName);
  printLine(kCopySuffix);

  printLine(kHeaderCopy);
  if (!copyProjectFolder()) failPhase(run.newFolder, kCopyFailed);

  printLine(kHeaderProjectFile);
  if (!rewriteProjectFile())
    failPhase(run.newProjectFile.empty() ? sourceEntry().projectFile
                                         : run.newProjectFile,
              kProjectFileFailed);

  printLine(kHeaderWorkspace);
  if (!updateWorkspaceFile()) failPhase(run.workspacePath, kWorkspaceFailed);

  printLine(kFinished);
  sys().sleep(kLongPause);
  endProgram(kExitDone);
}

}  // namespace hwsdup
