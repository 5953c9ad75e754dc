#include "app/run_sequence.h"

#include <cstdlib>
#include <vector>

#include "app/command_line.h"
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

// The answers the command line gave, taken in the order of the questions.
CommandLine commandLine;
std::size_t answersTaken = 0;

// Whether anyone reads a window that closes with the tool: not when the
// output goes to a pipe or a file, nor when the console stays open with
// the process that started the tool (cmd, a batch file). A console of its
// own (a dropped file, a shortcut) or one that cannot be told is read.
bool windowReadAfterTheEnd() {
  if (!sys().isConsole(sys().getStdHandle(StdStream::Output))) return false;
  return sys().consoleProcessCount() <= 1;
}

// The pause that lets a person read the last line before the window
// closes. Only a run that took all its answers from the command line, and
// whose window nobody reads, goes without it.
void closingPause(std::uint32_t pause) {
  if (commandLine.answers.size() == kMostAnswers && !windowReadAfterTheEnd()) return;
  sys().sleep(pause);
}

[[noreturn]] void endWith(const ByteString& message, std::uint32_t pause,
                          std::uint32_t exitCode) {
  printLine(message);
  closingPause(pause);
  endProgram(exitCode);
}

// A refused answer. Without arguments it ends as it always has, with exit
// code 0; a batch file that gave arguments can tell it from a finished copy.
[[noreturn]] void refuse(const ByteString& message, std::uint32_t pause) {
  endWith(message, pause, commandLine.answers.empty() ? kExitDone : kExitRefused);
}

// A phase that did not work: the path it was working on, then the message.
[[noreturn]] void failPhase(const ByteString& path, const ByteString& message) {
  printLine(path);
  endWith(message, kLongPause, kExitFailed);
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
// taken back first. The path that failed comes first, then any path that
// could not be removed, then the message.
[[noreturn]] void failAndTakeBack(const ByteString& failedPath, Phase phase) {
  std::vector<ByteString> made;
  for (const FolderEntry& file : run.copiedFiles) made.push_back(file.name);
  made.push_back(run.newProjectFile.substr(folderOf(run.newProjectFile).size()));
  std::vector<ByteString> notRemoved = removeNewProject(run.newFolder, made);
  printLine(failedPath);
  for (const ByteString& path : notRemoved) printLine(path);
  endWith(messageOf(phase), kLongPause, kExitFailed);
}

// Asks one question into the single input target. An answer from the
// command line is shown after the prompt as if it had been typed, and is
// stored as a typed one is, commas and all; the argument is returned.
const ByteString* ask(const ByteString& prompt) {
  if (answersTaken < commandLine.answers.size()) {
    const ByteString& answer = commandLine.answers[answersTaken++];
    printText(prompt);
    printLine(answer);
    // The mark of a character that code page 932 lacks.
    if (answer.find('\x1A') != ByteString::npos) refuse(kBadCharacters, kShortPause);
    storeField(answer.c_str(), inputTargetList[0]);
    return &answer;
  }
  if (promptInput(prompt) == PromptResult::InputEnded)
    endWith(kInputEnded, kShortPause, kExitFailed);
  return nullptr;
}

// The listed project that a command-line answer names, compared as Windows
// compares names; 0 for none.
std::int8_t projectNamed(const ByteString& name) {
  for (std::int8_t row = 1; row <= run.projectCount; ++row)
    if (sameNameAsWindows(run.projectTable[static_cast<std::size_t>(row)].name, name))
      return row;
  return 0;
}

// The usage, for /? and for a command line with more answers than
// questions.
[[noreturn]] void showUsage(std::uint32_t exitCode) {
  for (const ByteString* line : {&kUsageSynopsis, &kUsageWorkspace, &kUsageProject,
                                 &kUsageNewName, &kUsageAsked, &kUsageHelp, &kUsageVersion,
                                 &kUsageExitCodes})
    printLine(*line);
  if (windowReadAfterTheEnd()) sys().sleep(kLongPause);
  endProgram(exitCode);
}

// Reads the command line; the usage and the version end the run here.
void takeCommandLine() {
  std::vector<ByteString> arguments;
  if (!sys().commandLineArguments(&arguments)) arguments.clear();
  commandLine = readCommandLine(arguments);
  answersTaken = 0;
  switch (commandLine.request) {
    case CommandLineRequest::Dialogue:
      return;
    case CommandLineRequest::Usage:
      showUsage(kExitDone);
    case CommandLineRequest::TooManyAnswers:
      showUsage(kExitRefused);
    case CommandLineRequest::Version:
      printLine(kTitle);
      printLine(versionLine());
      if (windowReadAfterTheEnd()) sys().sleep(kLongPause);
      endProgram(kExitDone);
  }
}

}  // namespace

void endProgram(std::uint32_t exitCode) {
  sys().exitProcess(exitCode);
  std::abort();  // ExitProcess does not return.
}

void runDialogue() {
  initConsole();
  takeCommandLine();
  printLine(kTitle);

  setSingleTarget(run.workspacePath);
  ask(kAskWorkspace);
  // A path cannot hold a double quote: a pair around it comes from pasting.
  run.workspacePath = withoutSurroundingQuotes(run.workspacePath);
  if (findText(1, run.workspacePath, kWorkspaceExtension) == 0)
    refuse(kRefuseWorkspace, kLongPause);
  if (sys().pathKind(run.workspacePath.c_str()) == PathKind::Missing)
    failPhase(run.workspacePath, kWorkspaceMissing);

  if (!listWorkspaceProjects()) failPhase(run.workspacePath, kWorkspaceReadFailed);

  setSingleTarget(run.sourceNumber);
  const ByteString* projectArgument = ask(kAskSourceNumber);
  bool numberSelects = sourceNumberInTable() && compareText(sourceEntry().name, "") != 2;
  // On the command line a project may be given by its name too.
  if (!numberSelects && projectArgument) {
    run.sourceNumber = projectNamed(*projectArgument);
    numberSelects = run.sourceNumber != 0;
  }
  if (!numberSelects) refuse(kRefuseNumber, kShortPause);

  run.newName = "";
  setSingleTarget(run.newName);
  ask(kAskNewName);
  if (textLength(run.newName) < kShortestNewName)
    refuse(kRefuseShortName, kShortPause);

  if (!deriveProjectFolders()) failPhase(run.workspacePath, kCopyFailed);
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
  PhaseFailure check;
  if (!checkBeforeWriting(&check)) failPhase(check.path, messageOf(check.phase));
  if (newFolderTakesAWorkingFilesPlace()) refuse(kNameInUse, kShortPause);
  // The name is this run's once its folder is: a run that loses the race
  // for it has written nothing.
  switch (claimNewFolder(run.newFolder)) {
    case FolderClaim::Taken:
      refuse(kNameInUse, kShortPause);
    case FolderClaim::Failed:
      failPhase(run.newFolder, kCopyFailed);
    case FolderClaim::Claimed:
      break;
  }

  printText(sourceEntry().name);
  printText(kCopyJoin);
  printText(run.newName);
  printLine(kCopySuffix);

  ByteString failedPath;
  printLine(kHeaderCopy);
  if (!copyProjectFolder(sourceEntry().folder, run.newFolder, run.batchFilePath,
                         &run.copiedFiles, &failedPath))
    failAndTakeBack(failedPath, Phase::Copy);

  printLine(kHeaderProjectFile);
  if (!rewriteProjectFile(&failedPath)) failAndTakeBack(failedPath, Phase::ProjectFile);

  printLine(kHeaderWorkspace);
  if (!updateWorkspaceFile(&failedPath)) failAndTakeBack(failedPath, Phase::Workspace);

  endWith(kFinished, kLongPause, kExitDone);
}

}  // namespace hwsdup
