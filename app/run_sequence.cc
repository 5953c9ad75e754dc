#include "app/run_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/command_line.h"
#include "app/duplication_checks.h"
#include "app/folder_copy.h"
#include "app/new_project_check.h"
#include "app/path_rules.h"
#include "app/preview.h"
#include "app/project_choice.h"
#include "app/project_file_rewrite.h"
#include "app/project_list.h"
#include "app/rollback.h"
#include "app/run_state.h"
#include "app/workspace_update.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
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
  std::vector<FolderEntry> made = run.copiedFiles;
  // The copy may have brought files the listing before it did not see: one
  // saved into the source folder meanwhile, or one the copy did not leave
  // out as it was expected to. Whatever of the source's files stands in the
  // new folder is the copy's too.
  std::vector<FolderEntry> sourceNow;
  if (sys().listFolder(sourceEntry().folder.c_str(), &sourceNow))
    for (const FolderEntry& file : sourceNow)
      if (!file.isFolder && std::none_of(made.begin(), made.end(), [&](const FolderEntry& known) {
            return known.exactName == file.exactName;
          }))
        made.push_back(file);
  std::vector<Failure> notRemoved = removeNewProject(run.newFolder, made, run.newProjectFile);
  printFailure(failure);
  for (const Failure& left : notRemoved) printFailure(left);
  endWith(messageOf(phase), kLongPause, kExitFailed);
}

// The confirmation line: the source's name, kCopyJoin, the new name and
// kCopySuffix, which says what is copied to what.
void printConfirmation() {
  printText(sourceEntry().name);
  printText(kCopyJoin);
  printText(run.newName);
  printLine(kCopySuffix);
}

// The preview of --dry-run, once every check has passed: what the run
// would make and change. Nothing is written.
[[noreturn]] void showPreview() {
  const ProjectEntry& source = sourceEntry();
  printConfirmation();
  printLine(kPreviewNewFolder + run.newFolder);
  std::uint64_t bytes = 0;
  for (const FolderEntry& file : run.copiedFiles) bytes += file.size;
  printLine(kPreviewFiles + numberToText(static_cast<double>(run.copiedFiles.size())) +
            kPreviewFileCount + numberToText(static_cast<double>(bytes)) + kPreviewBytes);
  ProjectFilePreview projectFile;
  Failure failure;
  if (!previewProjectFile(source.projectFile, renamingOf(source, run.newName, run.newFolder),
                          &projectFile, &failure))
    failPhase(failure, kProjectFileFailed);
  printLine(kPreviewReferences + numberToText(static_cast<double>(projectFile.references)) +
            kPreviewReferenceCount + numberToText(static_cast<double>(projectFile.lines)) +
            kPreviewLines);
  for (const auto& [before, after] : projectFile.firstLines) {
    printLine(kPreviewBefore + before);
    printLine(kPreviewAfter + after);
  }
  std::size_t sectionEnd = 0;
  if (!lineOfSectionEnd(run.workspacePath, run.projectSectionNumber, &sectionEnd, &failure))
    failPhase(failure, kWorkspaceFailed);
  printText(kPreviewWorkspaceLine);
  printText(formatProjectLine({run.newName, run.newFolder, run.newProjectFile}));
  printLine(kPreviewPlace + numberToText(static_cast<double>(sectionEnd)) + kPreviewPlaceLine);
  if (!projectFile.inSubfolders.empty()) {
    printLine(kPreviewNotCopied);
    for (const ByteString& path : projectFile.inSubfolders) printLine(path);
  }
  endWith(kPreviewDone, kLongPause, kExitDone);
}

// Asks one question into the single input target. An answer from the
// command line is shown after the prompt as if it had been typed, and is
// stored as a typed one is, commas and all; the argument is returned.
const ByteString* ask(const ByteString& prompt) {
  if (answersTaken < commandLine.answers.size()) {
    const ByteString& answer = commandLine.answers[answersTaken++];
    // 0x1A marks a character that code page 932 lacks ("caf\x1A"): it is
    // shown as "?" and refused.
    ByteString shown = answer;
    std::replace(shown.begin(), shown.end(), '\x1A', '?');
    printText(prompt);
    printLine(shown);
    if (answer.find('\x1A') != ByteString::npos) refuse(kBadCharacters, kShortPause);
    storeField(answer, inputTargetList[0]);
    return &answer;
  }
  if (promptInput(prompt) == PromptResult::InputEnded)
    endWith(kInputEnded, kShortPause, kExitFailed);
  return nullptr;
}

// The usage, for /? and for a command line with more answers than
// questions.
void printUsage() {
  for (const ByteString* line : {&kUsageSynopsis, &kUsageWorkspace, &kUsageProject,
                                 &kUsageNewName, &kUsageAsked, &kUsageDryRun, &kUsageHelp,
                                 &kUsageVersion,
                                 &kUsageExitCodes})
    printLine(*line);
}

// The end of a run that printed the usage or the version, with time to
// read it in a window of its own.
[[noreturn]] void endAfterText(std::uint32_t exitCode) {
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
      printUsage();
      endAfterText(kExitDone);
    case CommandLineRequest::TooManyAnswers:
      // Most often a path with blanks that was not put in double quotes.
      printUsage();
      printLine(kTooManyArguments);
      endAfterText(kExitRefused);
    case CommandLineRequest::Version:
      printLine(kTitle);
      printLine(versionLine());
      endAfterText(kExitDone);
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
  run.workspacePath = workspacePathOfAnswer(run.workspacePath);
  if (!endsInExtension(run.workspacePath, kWorkspaceExtension))
    refuse(kRefuseWorkspace, kLongPause);
  if (sys().pathKind(run.workspacePath.c_str()) == PathKind::Missing)
    failPhase({run.workspacePath, ""}, kWorkspaceMissing);

  if (!listWorkspaceProjects()) failPhase(systemFailure(run.workspacePath), kWorkspaceReadFailed);

  ByteString sourceAnswer;
  setSingleTarget(sourceAnswer);
  const ByteString* projectArgument = ask(kAskSourceNumber);
  // On the command line a project may be given by its name too; a batch
  // file that names "001" means that project, not whatever is listed first.
  run.sourceNumber = projectArgument ? projectNamed(*projectArgument, run.projectTable) : 0;
  if (run.sourceNumber == 0) run.sourceNumber = chosenProjectRow(sourceAnswer, run.projectTable);
  if (run.sourceNumber == 0) refuse(kRefuseNumber, kShortPause);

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
    case NameCheck::TooLong:
      failPhase({run.newFolder, tooLongReason()}, kCopyFailed);
    case NameCheck::LookupFailed:
      failPhase(systemFailure(run.newFolder), kCopyFailed);
    case NameCheck::Accepted:
      break;
  }
  PhaseFailure check;
  if (!checkBeforeWriting(&check)) failPhase(check, messageOf(check.phase));
  if (newFolderTakesAWorkingFilesPlace()) refuse(kNameInUse, kShortPause);
  if (commandLine.dryRun) showPreview();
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

  printConfirmation();

  printLine(kHeaderCopy);
  std::vector<ByteString> batchPlaces = {run.batchFilePath};
  if (!run.tempBatchFilePath.empty()) batchPlaces.push_back(run.tempBatchFilePath);
  if (!copyProjectFolder(sourceEntry().folder, run.newFolder, run.newProjectFile, batchPlaces,
                         &run.copiedFiles, &failure))
    failAndTakeBack(failure, Phase::Copy);

  printLine(kHeaderProjectFile);
  if (!rewriteProjectFile(sourceEntry().projectFile, run.newProjectFile,
                          renamingOf(sourceEntry(), run.newName, run.newFolder), &failure))
    failAndTakeBack(failure, Phase::ProjectFile);

  printLine(kHeaderWorkspace);
  if (!updateWorkspaceFile(&failure)) failAndTakeBack(failure, Phase::Workspace);

  endWith(kFinished, kLongPause, kExitDone);
}

}  // namespace hwsdup
