#include "app/run_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/command_line.h"
#include "app/duplication_checks.h"
#include "app/duplication_plan.h"
#include "app/folder_copy.h"
#include "app/moved_workspace.h"
#include "app/new_project_check.h"
#include "app/path_rules.h"
#include "app/preview.h"
#include "app/project_choice.h"
#include "app/project_file_rewrite.h"
#include "app/project_list.h"
#include "app/rollback.h"
#include "app/session_files.h"
#include "app/workspace_update.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/console.h"

namespace hwsdup {
namespace {

const ByteString kWorkspaceExtension = ".hws";
constexpr std::size_t kShortestNewName = 3;

constexpr std::uint32_t kLongPause = 3000;
constexpr std::uint32_t kShortPause = 2000;

// Whether anyone reads a window that closes with the tool: not when the
// output goes to a pipe or a file, nor when the console stays open with
// the process that started the tool (cmd, a batch file). A console of its
// own (a dropped file, a shortcut) or one that cannot be told is read.
bool windowReadAfterTheEnd() {
  if (!sys().isConsole(sys().getStdHandle(StdStream::Output))) return false;
  return sys().consoleProcessCount() <= 1;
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

// A path that failed, then why, when that can be told.
void printFailure(const Failure& failure) {
  printLine(failure.path);
  if (!failure.reason.empty()) printLine(failure.reason);
}

// The confirmation line: "motor" kCopyJoin "drive" kCopySuffix says what
// is copied to what; for a moved workspace the line after it says where it
// was made and where it is used (movedWorkspaceLine).
void printConfirmation(const DuplicationPlan& plan) {
  printLine(shownAsRead(plan.source.name) + kCopyJoin + plan.newName + kCopySuffix);
  const ByteString moved = movedWorkspaceLine(plan);
  if (!moved.empty()) printLine(moved);
}

// How many of the files the project needs in subfolders the copy left
// out, the first kShownLeftOut of them, and that /s copies them.
constexpr std::size_t kShownLeftOut = 10;
void printFilesLeftOut(const DuplicationPlan& plan) {
  std::vector<ByteString> leftOut;
  for (const NeededFile& file : plan.neededFiles)
    if (!copyBrings(plan, file.path)) leftOut.push_back(file.path);
  if (leftOut.empty()) return;
  printLine(kLeftOutFiles + numberToText(static_cast<double>(leftOut.size())) +
            kLeftOutFileCount);
  for (std::size_t i = 0; i < leftOut.size() && i < kShownLeftOut; ++i) printLine(leftOut[i]);
  if (!plan.copySubfolders) printLine(kLeftOutHint);
}

// The end of a run that printed the usage or the version, with time to
// read it in a window of its own.
[[noreturn]] void endAfterText(std::uint32_t exitCode) {
  if (windowReadAfterTheEnd()) sys().sleep(kLongPause);
  endProgram(exitCode);
}

// One run of the dialogue: the answers the command line gave and how many
// of them the questions have taken.
class Dialogue {
 public:
  [[noreturn]] void run();

 private:
  void takeCommandLine();
  ByteString ask(const ByteString& prompt, bool* fromCommandLine = nullptr);
  void listProjects(DuplicationPlan* plan, WorkspaceListing* listing);
  void chooseSource(const WorkspaceListing& listing, DuplicationPlan* plan);
  void planDuplication(const WorkspaceListing& listing, DuplicationPlan* plan);
  [[noreturn]] void duplicate(DuplicationPlan& plan);

  [[noreturn]] void endWith(const ByteString& message, std::uint32_t pause,
                            std::uint32_t exitCode);
  [[noreturn]] void refuse(const ByteString& message, std::uint32_t pause);
  [[noreturn]] void failPhase(const Failure& failure, const ByteString& message);
  [[noreturn]] void failAndTakeBack(const DuplicationPlan& plan, const Failure& failure,
                                    Phase phase);

  CommandLine commandLine_;
  bool anyArgument_ = false;
  std::size_t answersTaken_ = 0;
};

// The pause that lets a person read the last line before the window
// closes. Only a run that took all its answers from the command line, and
// whose window nobody reads, goes without it.
void Dialogue::endWith(const ByteString& message, std::uint32_t pause, std::uint32_t exitCode) {
  printLine(message);
  if (commandLine_.answers.size() != kMostAnswers || windowReadAfterTheEnd()) sys().sleep(pause);
  endProgram(exitCode);
}

// A refused answer. Without arguments it ends with exit code 0; a batch
// file that gave any argument, an option too ("--dry-run"), can tell it
// from a finished copy.
void Dialogue::refuse(const ByteString& message, std::uint32_t pause) {
  endWith(message, pause, anyArgument_ ? kExitRefused : kExitDone);
}

// A step that did not work: the path it was working on and why, then the
// message.
void Dialogue::failPhase(const Failure& failure, const ByteString& message) {
  printFailure(failure);
  endWith(message, kLongPause, kExitFailed);
}

// A step that failed once the new folder was claimed: what the run made is
// taken back first. The path that failed and why come first, then any path
// that could not be removed and why, then the message.
void Dialogue::failAndTakeBack(const DuplicationPlan& plan, const Failure& failure,
                               Phase phase) {
  std::vector<FolderEntry> made = plan.copiedFiles;
  std::vector<FolderEntry> folders = plan.copiedFolders;
  // The copy may have brought files the listing before it did not see: one
  // saved into the source folder meanwhile, or one the copy did not leave
  // out as it was expected to. Whatever of the source's files stands in the
  // new folder is the copy's too; with /s, of its whole tree.
  auto unknown = [](const std::vector<FolderEntry>& known, const FolderEntry& entry) {
    return std::none_of(known.begin(), known.end(), [&](const FolderEntry& listed) {
      return listed.exactName == entry.exactName;
    });
  };
  std::vector<FolderEntry> sourceNow;
  std::vector<FolderEntry> foldersNow;
  ByteString unlisted;
  if (plan.copySubfolders) {
    if (filesTheTreeCopyBrings(plan.source.folder, &sourceNow, &foldersNow, &unlisted))
      for (const FolderEntry& folder : foldersNow)
        if (unknown(folders, folder)) folders.push_back(folder);
  } else if (!sys().listFolder(plan.source.folder.c_str(), &sourceNow)) {
    sourceNow.clear();
  }
  for (const FolderEntry& file : sourceNow)
    if (!file.isFolder && unknown(made, file)) made.push_back(file);
  std::vector<Failure> notRemoved =
      removeNewProject(plan.newFolder, made, plan.newProjectFile, folders);
  printFailure(failure);
  for (const Failure& left : notRemoved) printFailure(left);
  endWith(messageOf(phase), kLongPause, kExitFailed);
}

// Reads the command line; the usage and the version end the run here.
void Dialogue::takeCommandLine() {
  std::vector<ByteString> arguments;
  if (!sys().commandLineArguments(&arguments)) arguments.clear();
  commandLine_ = readCommandLine(arguments);
  anyArgument_ = !arguments.empty();
  switch (commandLine_.request) {
    case CommandLineRequest::Dialogue:
      return;
    case CommandLineRequest::Usage:
      printText(usageText());
      endAfterText(kExitDone);
    case CommandLineRequest::TooManyAnswers:
      // Most often a path with blanks that was not put in double quotes.
      printText(usageText());
      printLine(kTooManyArguments);
      endAfterText(kExitRefused);
    case CommandLineRequest::Version:
      printLine(kTitle);
      printLine(versionLine());
      endAfterText(kExitDone);
  }
}

// Asks one question. An answer from the command line is shown after the
// prompt as if it had been typed, and is taken as it is, commas and all.
ByteString Dialogue::ask(const ByteString& prompt, bool* fromCommandLine) {
  if (fromCommandLine) *fromCommandLine = answersTaken_ < commandLine_.answers.size();
  if (answersTaken_ < commandLine_.answers.size()) {
    const ByteString& answer = commandLine_.answers[answersTaken_++];
    // 0x1A marks a character that code page 932 lacks ("caf\x1A"): it is
    // shown as "?" and refused.
    ByteString shown = answer;
    std::replace(shown.begin(), shown.end(), '\x1A', '?');
    printLine(prompt + shown);
    if (answer.find('\x1A') != ByteString::npos) refuse(kBadCharacters, kShortPause);
    return answer;
  }
  ByteString answer;
  if (!readAnswer(prompt, &answer)) endWith(kInputEnded, kShortPause, kExitFailed);
  return answer;
}

// The first question: the workspace, whose projects are listed.
void Dialogue::listProjects(DuplicationPlan* plan, WorkspaceListing* listing) {
  plan->workspacePath = workspacePathOfAnswer(ask(kAskWorkspace));
  if (!endsInExtension(plan->workspacePath, kWorkspaceExtension))
    refuse(kRefuseWorkspace, kLongPause);
  if (sys().pathKind(plan->workspacePath.c_str()) == PathKind::Missing)
    failPhase({plan->workspacePath, ""}, kWorkspaceMissing);
  Failure failure;
  const bool read = readWorkspaceProjects(plan->workspacePath, listing, &failure);
  printText(listing->shown);
  if (!read) failPhase(failure, kWorkspaceReadFailed);
  plan->projectSection = listing->section;
}

// The second question: the project to copy, by its number or, on the
// command line, by its name too. A batch file that names "001" means that
// project, not whatever is listed first.
void Dialogue::chooseSource(const WorkspaceListing& listing, DuplicationPlan* plan) {
  bool fromCommandLine = false;
  const ByteString answer = ask(kAskSourceNumber, &fromCommandLine);
  int row = fromCommandLine ? projectNamed(answer, listing.projects) : 0;
  if (row == 0) row = chosenProjectRow(answer, listing.projects);
  if (row == 0) refuse(kRefuseNumber, kShortPause);
  plan->source = listing.projects[static_cast<std::size_t>(row)];
}

// The third question and every check before anything is written: the plan
// is complete when this returns.
void Dialogue::planDuplication(const WorkspaceListing& listing, DuplicationPlan* plan) {
  plan->copySubfolders = commandLine_.subfolders;
  plan->newName = ask(kAskNewName);
  if (plan->newName.size() < kShortestNewName) refuse(kRefuseShortName, kShortPause);
  Failure failure;
  if (!deriveProjectFolders(plan, &failure)) failPhase(failure, kCopyFailed);
  readSourceWhereItIs(listing.recordedFolder, plan);
  plan->workspaceLineEnd = listing.lineEnd;
  switch (checkNewProject(*plan, listing.projects, &failure)) {
    case NameCheck::UnusableCharacters:
      refuse(kBadCharacters, kShortPause);
    case NameCheck::AlreadyUsed:
      refuse(kNameInUse, kShortPause);
    case NameCheck::TooLong:
    case NameCheck::LookupFailed:
      failPhase(failure, kCopyFailed);
    case NameCheck::Accepted:
      break;
  }
  PhaseFailure check;
  if (!checkBeforeWriting(listing.sectionClosed, plan, &check))
    failPhase(check, messageOf(check.phase));
  if (newFolderTakesAWorkingFilesPlace(*plan)) refuse(kNameInUse, kShortPause);
}

// The steps that write, in their order. The name is this run's once its
// folder is: a run that loses the race for it has written nothing.
void Dialogue::duplicate(DuplicationPlan& plan) {
  Failure failure;
  switch (claimNewFolder(plan.newFolder, &failure)) {
    case FolderClaim::Taken:
      refuse(kNameInUse, kShortPause);
    case FolderClaim::Failed:
      failPhase(failure, kCopyFailed);
    case FolderClaim::Claimed:
      break;
  }
  printConfirmation(plan);

  printLine(kHeaderCopy);
  if (!copyProjectFolder(plan, &failure)) failAndTakeBack(plan, failure, Phase::Copy);

  printLine(kHeaderProjectFile);
  if (!rewriteProjectFile(plan.source.projectFile, plan.newProjectFile,
                          renamingOf(plan),
                          &failure))
    failAndTakeBack(plan, failure, Phase::ProjectFile);
  if (!rewriteSessionFiles(plan, &failure)) failAndTakeBack(plan, failure, Phase::ProjectFile);

  printLine(kHeaderWorkspace);
  if (!updateWorkspaceFile(plan, &failure)) failAndTakeBack(plan, failure, Phase::Workspace);

  printFilesLeftOut(plan);
  endWith(kFinished, kLongPause, kExitDone);
}

void Dialogue::run() {
  initConsole();
  takeCommandLine();
  printLine(kTitle);
  DuplicationPlan plan;
  WorkspaceListing listing;
  listProjects(&plan, &listing);
  chooseSource(listing, &plan);
  planDuplication(listing, &plan);
  if (commandLine_.dryRun) {
    // Every check has passed: what the run would make and change.
    printConfirmation(plan);
    PhaseFailure failure;
    if (!printPreview(plan, &failure)) failPhase(failure, messageOf(failure.phase));
    endWith(kPreviewDone, kLongPause, kExitDone);
  }
  duplicate(plan);
}

}  // namespace

void endProgram(std::uint32_t exitCode) {
  sys().exitProcess(exitCode);
  std::abort();  // ExitProcess does not return.
}

void runDialogue() { Dialogue().run(); }

}  // namespace hwsdup
