#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "tests/support/fault_injection.h"
#include "tests/support/small_workspace.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::endsWith;
using testing_support::line;
using testing_support::runDialogueWith;
using testing_support::RunOutcome;
using testing_support::SmallWorkspace;
using Sleeps = std::vector<std::uint32_t>;


TEST(ReadCommandLine, OptionsAnywhereOtherwiseAnswers) {
  using R = CommandLineRequest;
  const struct {
    std::vector<ByteString> arguments;
    CommandLineRequest request;
  } cases[] = {
      {{}, R::Dialogue},
      {{"ws01.hws"}, R::Dialogue},
      {{"ws01.hws", "1", "drive"}, R::Dialogue},
      // Only the options themselves: anything else starting with - or / is
      // an answer.
      {{"-drive", "/x", "--helpme"}, R::Dialogue},
      {{"/?"}, R::Usage},
      {{"ws01.hws", "-h"}, R::Usage},
      {{"--help", "a", "b", "c", "d"}, R::Usage},
      {{"--version"}, R::Version},
      {{"--dry-run", "a", "b", "c"}, R::Dialogue},
      {{"a", "--DRY-RUN", "-N", "b"}, R::Dialogue},
      {{"a", "/n", "b", "c", "d"}, R::TooManyAnswers},
      {{"a", "b", "c", "d"}, R::TooManyAnswers},
  };
  for (const auto& c : cases) {
    CommandLine line = readCommandLine(c.arguments);
    EXPECT_EQ(c.request, line.request) << ::testing::PrintToString(c.arguments);
    std::vector<ByteString> answers;
    for (const ByteString& argument : c.arguments)
      if (argument != "--dry-run" && argument != "/n" && argument != "--DRY-RUN" &&
          argument != "-N")
        answers.push_back(argument);
    if (c.request == R::Dialogue) {
      EXPECT_EQ(answers, line.answers);
      EXPECT_EQ(answers.size() != c.arguments.size(), line.dryRun);
    }
  }
}

// What the fake command line and console report during a run.
std::vector<std::string> givenArguments;
bool outputIsConsole = false;
std::uint32_t sharingProcesses = 0;

class ArgumentsTest : public ::testing::Test {
 protected:
  RunOutcome runIn(const SmallWorkspace& workspace, std::vector<std::string> arguments,
                   const std::string& input = "") {
    givenArguments = std::move(arguments);
    return runDialogueWith(input, workspace.work.path(), [] {
      sys().commandLineArguments = [](std::vector<std::string>* out) {
        *out = givenArguments;
        return true;
      };
      sys().isConsole = [](SysHandle) { return outputIsConsole; };
      sys().consoleProcessCount = [] { return sharingProcesses; };
    });
  }
  RunOutcome runWith(std::vector<std::string> arguments, const std::string& input = "") {
    return runIn(ws, std::move(arguments), input);
  }
  void SetUp() override {
    outputIsConsole = false;
    sharingProcesses = 0;
  }
  std::string listed() const { return "1 : motor\r\n2 : sensor\r\n3 : comm\r\n"; }
  std::string upToNumber() const {
    return line(kTitle) + kAskWorkspace + line(ws.workspacePath()) + listed() + kAskSourceNumber;
  }

  SmallWorkspace ws;
};

TEST_F(ArgumentsTest, EachArgumentAnswersItsQuestionAsIfTyped) {
  const struct {
    std::vector<std::string> arguments;
    std::string input, source;
  } cases[] = {
      {{"1", "drive"}, "", "motor"},
      // By name, in any letter case, as Windows compares names; the last
      // listed too, which a batch file has most likely just made.
      {{"SENSOR", "drive"}, "", "sensor"},
      {{"Comm", "drive"}, "", "comm"},
      // Questions without an argument are asked; standard input has them.
      {{}, "3\r\ndrive\r\n", "comm"},
  };
  for (const auto& c : cases) {
    SmallWorkspace fresh;
    std::vector<std::string> arguments = {fresh.workspacePath()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    RunOutcome outcome = runIn(fresh, arguments, c.input);
    // An argument is shown after its prompt, and so is an answer from the
    // pipe (isConsole is false here).
    std::string answers = c.input.empty() ? line(c.arguments[0]) + kAskNewName + line("drive")
                                          : line("3") + kAskNewName + line("drive");
    EXPECT_BYTES(line(kTitle) + kAskWorkspace + line(fresh.workspacePath()) + listed() +
                     kAskSourceNumber + answers + c.source + kCopyJoin + "drive" +
                     line(kCopySuffix) + line(kHeaderCopy) + line(kHeaderProjectFile) +
                     line(kHeaderWorkspace) + line(kFinished),
                 outcome.output)
        << c.source;
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_TRUE(fresh.folder.exists("drive"));
  }
}

// A batch file names projects as people name them: "2gouki" (2 and two
// kanji) or "001" is that project, whatever number is listed first.
TEST_F(ArgumentsTest, ANameThatLooksLikeANumberIsTheProjectOfThatName) {
  const std::string gouki = "2\x8d\x86\x8b\x40";
  const struct {
    std::string project, newName, source;
  } runs[] = {
      {"1", gouki, "motor"},  // listed as 4
      {"3", "001", "comm"},   // listed as 5
      {gouki, "copy1", gouki},
      {"001", "copy2", "001"},
      {"5", "copy3", "001"},
  };
  for (const auto& r : runs) {
    RunOutcome outcome = runWith({ws.workspacePath(), r.project, r.newName});
    EXPECT_NE(std::string::npos,
              outcome.output.find(r.source + kCopyJoin + r.newName + line(kCopySuffix)))
        << r.project << "\n" << testing_support::hexBytes(outcome.output);
    EXPECT_EQ(kExitDone, outcome.exitCode);
  }
}

TEST_F(ArgumentsTest, RefusalsEndWithExitCodeTwo) {
  const std::string ws01 = ws.workspacePath();
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      // A comma is part of the answer: no second asking.
      {{"a,b"}, line(kTitle) + kAskWorkspace + line("a,b") + line(kRefuseWorkspace)},
      {{ws01, "4", "drive"}, upToNumber() + line("4") + line(kRefuseNumber)},
      {{ws01, "motor2", "drive"}, upToNumber() + line("motor2") + line(kRefuseNumber)},
      {{ws01, "2", "sensor"}, upToNumber() + line("2") + kAskNewName + line("sensor") +
                                  line(kNameInUse)},
      {{ws01, "2", "ab"}, upToNumber() + line("2") + kAskNewName + line("ab") +
                              line(kRefuseShortName)},
      // A character that code page 932 lacks arrives as 0x1A.
      {{ws01, "2", "dri\x1Ave"}, upToNumber() + line("2") + kAskNewName + line("dri?ve") +
                                     line(kBadCharacters)},
  };
  for (const auto& c : cases) {
    RunOutcome outcome = runWith(c.arguments);
    EXPECT_BYTES(c.output, outcome.output);
    EXPECT_EQ(kExitRefused, outcome.exitCode);
    EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  }
}

// A batch file whose variable is unset passes "": it names no project, not
// even a row without a name, such as a blank line after "[PROJECTS]".
TEST_F(ArgumentsTest, AnEmptyProjectArgumentChoosesNothing) {
  std::string workspace = ws.originalWorkspace;
  workspace.insert(workspace.find("[PROJECTS]\r\n") + 12, "\r\n");
  ws.folder.write("ws01.hws", workspace);
  RunOutcome outcome = runWith({ws.workspacePath(), "", "drive"});
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + line(ws.workspacePath()) +
                   "1 : \r\n2 : motor\r\n3 : sensor\r\n4 : comm\r\n" + kAskSourceNumber +
                   line("") + line(kRefuseNumber),
               outcome.output);
  EXPECT_EQ(kExitRefused, outcome.exitCode);
  EXPECT_BYTES(workspace, ws.folder.read("ws01.hws"));
  EXPECT_FALSE(ws.folder.exists("drive"));
}

TEST_F(ArgumentsTest, AFailureKeepsExitCodeOne) {
  RunOutcome outcome = runWith({ws.folder.file("none.hws"), "1", "drive"});
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + line(ws.folder.file("none.hws")) +
                   line(ws.folder.file("none.hws")) + line(kWorkspaceMissing),
               outcome.output);
  EXPECT_EQ(kExitFailed, outcome.exitCode);
}

// The closing pause goes only when all three answers came from the command
// line and nobody reads the window once the tool ends.
TEST_F(ArgumentsTest, TheClosingPauseStaysWhereSomeoneReadsTheWindow) {
  const struct {
    bool allAnswers, console;
    std::uint32_t processes;
    Sleeps sleeps;
  } cases[] = {
      {true, false, 0, {}},       // a pipe or a file
      {true, true, 2, {}},        // the console of cmd or a batch file
      {true, true, 1, {2000}},    // a console of its own: a dropped file
      {true, true, 0, {2000}},    // cannot be told
      {false, false, 0, {2000}},  // the new name was typed
  };
  for (const auto& c : cases) {
    outputIsConsole = c.console;
    sharingProcesses = c.processes;
    std::vector<std::string> arguments = {ws.workspacePath(), "1"};
    if (c.allAnswers) arguments.push_back("sensor");
    RunOutcome outcome = runWith(arguments, c.allAnswers ? "" : "sensor\r\n");
    EXPECT_EQ(kExitRefused, outcome.exitCode);
    EXPECT_EQ(c.sleeps, outcome.sleeps) << c.allAnswers << c.console << c.processes;
  }
}

TEST_F(ArgumentsTest, UsageAndVersion) {
  const std::string usage = line(kUsageSynopsis) + line(kUsageWorkspace) +
                            line(kUsageProject) + line(kUsageNewName) + line(kUsageAsked) +
                            line(kUsageDryRun) + line(kUsageSubfolders) + line(kUsageHelp) +
                            line(kUsageVersion) + line(kUsageExitCodes);
  const struct {
    std::vector<std::string> arguments;
    std::string output;
    std::uint32_t exitCode;
  } cases[] = {
      {{"/?"}, usage, kExitDone},
      // Most often a path with blanks that was not put in double quotes: the
      // last line says so.
      {{"a", "b", "c", "d"}, usage + line(kTooManyArguments), kExitRefused},
      {{"C:\\my", "projects\\ws01.hws", "1", "drive"}, usage + line(kTooManyArguments),
       kExitRefused},
      {{"--version"}, line(kTitle) + line("hwsdup 2.0.0"), kExitDone},
  };
  for (const auto& c : cases) {
    RunOutcome outcome = runWith(c.arguments);
    EXPECT_BYTES(c.output, outcome.output);
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(Sleeps{}, outcome.sleeps);
  }
  outputIsConsole = true;
  sharingProcesses = 1;
  EXPECT_EQ(Sleeps{3000}, runWith({"--help"}).sleeps);
}

// The preview runs every check and says what the run would do: the new
// folder, the files and their bytes, the references of the project file,
// the workspace line and where it goes. It writes nothing.
TEST_F(ArgumentsTest, ThePreviewWritesNothing) {
  const std::string to = ws.folder.file("drive"), from = ws.folder.file("motor");
  const std::string sep(1, testing_support::kSeparator);
  const std::size_t bytes = ws.projectFileOf("motor").size() + 29;  // and main.c
  const std::string preview =
      "motor" + kCopyJoin + "drive" + line(kCopySuffix) +
      line(kPreviewNewFolder + to) +
      line(kPreviewFiles + "2" + kPreviewFileCount + std::to_string(bytes) + kPreviewBytes) +
      line(kPreviewReferences + "2" + kPreviewReferenceCount + "2" + kPreviewLines) +
      line(kPreviewBefore + "\"motor\"") + line(kPreviewAfter + "\"drive\"") +
      line(kPreviewBefore + "\"" + from + sep + "main.c\"") +
      line(kPreviewAfter + "\"" + to + sep + "main.c\"") + kPreviewWorkspaceLine + "\"drive\" \"" +
      to + "\" \"" + to + sep + "motor.hwp\" 0 \r\n" + line(kPreviewPlace + "7" + kPreviewPlaceLine) +
      line(kPreviewDone);
  for (const char* option : {"--dry-run", "/n"}) {
    SCOPED_TRACE(option);
    RunOutcome outcome = runWith({option, ws.workspacePath(), "1", "drive"});
    EXPECT_BYTES(upToNumber() + "1\r\n" + kAskNewName + "drive\r\n" + preview, outcome.output);
    EXPECT_EQ(kExitDone, outcome.exitCode);
    // Answers not given are asked, as in a run.
    outcome = runWith({ws.workspacePath(), option}, "1\r\ndrive\r\n");
    EXPECT_BYTES(upToNumber() + "1\r\n" + kAskNewName + "drive\r\n" + preview, outcome.output);
    EXPECT_EQ(kExitDone, outcome.exitCode);
    // A refusal ends the preview as it ends a run.
    outcome = runWith({option, ws.workspacePath(), "1", "sensor"});
    EXPECT_BYTES(upToNumber() + "1\r\n" + kAskNewName + "sensor\r\n" + line(kNameInUse),
                 outcome.output);
    EXPECT_EQ(kExitRefused, outcome.exitCode);
    // The option alone is an argument: every answer typed, a refusal is
    // still told from a finished copy.
    outcome = runWith({option}, ws.workspaceAnswer() + "1\r\nsensor\r\n");
    EXPECT_TRUE(endsWith(outcome.output, line(kNameInUse))) << outcome.output;
    EXPECT_EQ(kExitRefused, outcome.exitCode);
  }
  EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  for (const char* made : {"drive", "ws01.hws.bak", "tmp.txt"})
    EXPECT_FALSE(ws.folder.exists(made)) << made;
  EXPECT_FALSE(ws.work.exists("copy.bat"));
}

// Whatever the run refuses, or fails on, before it writes, the preview
// refuses and fails on alike: the same output and exit code, and no
// preview of a run that would not happen.
TEST_F(ArgumentsTest, APreviewEndsWhereTheRunEndsBeforeWriting) {
  ws.folder.makeFolder("unlisted");
  const std::string workspace = ws.workspacePath();
  const struct {
    std::vector<std::string> arguments;
    const ByteString& message;
    std::uint32_t exitCode;
  } cases[] = {
      {{workspace, "1", "sensor"}, kNameInUse, kExitRefused},
      {{workspace, "1", "unlisted"}, kNameInUse, kExitRefused},
      // The names of the run's own working files beside the workspace.
      {{workspace, "1", "tmp.txt"}, kNameInUse, kExitRefused},
      {{workspace, "1", "ws01.hws.bak"}, kNameInUse, kExitRefused},
      {{workspace, "1", "ws01.hws.bak.new"}, kNameInUse, kExitRefused},
      {{workspace, "1", "ab"}, kRefuseShortName, kExitRefused},
      {{workspace, "1", "nul"}, kBadCharacters, kExitRefused},
      {{workspace, "9", "drive"}, kRefuseNumber, kExitRefused},
      {{ws.folder.file("ws01.txt"), "1", "drive"}, kRefuseWorkspace, kExitRefused},
      {{ws.folder.file("none.hws"), "1", "drive"}, kWorkspaceMissing, kExitFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const RunOutcome run = runWith(c.arguments);
    EXPECT_TRUE(testing_support::endsWith(run.output, line(c.message))) << run.output;
    EXPECT_EQ(c.exitCode, run.exitCode);
    std::vector<std::string> withOption = c.arguments;
    withOption.insert(withOption.begin(), "--dry-run");
    const RunOutcome preview = runWith(withOption);
    EXPECT_BYTES(run.output, preview.output);
    EXPECT_EQ(run.exitCode, preview.exitCode);
  }
  EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  for (const char* made : {"tmp.txt", "ws01.hws.bak", "ws01.hws.bak.new", "ab"})
    EXPECT_FALSE(ws.folder.exists(made)) << made;
}

// The new folder whose lookup fails is neither free nor taken: the run
// names it with the system's reason and ends with exit code 1, with or
// without --dry-run.
TEST_F(ArgumentsTest, ANewFolderWhoseLookupFailsEndsTheRunAndThePreview) {
  const std::string newFolder = ws.folder.file("drive");
  testing_support::FaultPlan plan;
  plan.callName = "pathKind";
  plan.path = newFolder;
  plan.failAt = 1;
  plan.persist = true;
  for (bool dryRun : {false, true}) {
    SCOPED_TRACE(dryRun ? "--dry-run" : "a run");
    givenArguments = {ws.workspacePath(), "1", "drive"};
    if (dryRun) givenArguments.insert(givenArguments.begin(), "--dry-run");
    RunOutcome outcome = testing_support::runDialogueWithFault("", ws.work.path(), plan, [] {
      sys().commandLineArguments = [](std::vector<std::string>* out) {
        *out = givenArguments;
        return true;
      };
    });
    EXPECT_BYTES(upToNumber() + "1\r\n" + kAskNewName + "drive\r\n" + line(newFolder) +
                     line(sys().systemErrorText(testing_support::kAccessDenied)) +
                     line(kCopyFailed),
                 outcome.output);
    EXPECT_EQ(kExitFailed, outcome.exitCode);
  }
  EXPECT_FALSE(ws.folder.exists("drive"));
  EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
}

// Control bytes read from the files (an ESC, a BEL, a BS in a project's
// name or in a line of its project file) reach the console as "?" in the
// listing, the confirmation and the preview's lines; a tab stays.
TEST_F(ArgumentsTest, ControlBytesFromTheFilesAreShownAsQuestionMarks) {
  const std::string name = "mo\x1b[2J\ttor\x07";
  std::string workspace = ws.originalWorkspace;
  workspace.replace(workspace.find("\"motor\""), 7, "\"" + name + "\"");
  ws.folder.write("ws01.hws", workspace);
  const std::string from = ws.folder.file("motor"), to = ws.folder.file("drive");
  const std::string sep(1, testing_support::kSeparator);
  ws.folder.write(SmallWorkspace::inFolder("motor", "motor.hwp"),
                  "\"" + name + "\"\r\n\"" + from + sep + "main.c\"\x08\x1b\r\n");
  RunOutcome outcome = runWith({"--dry-run", ws.workspacePath(), "1", "drive"});
  const std::string shown = "mo?[2J\ttor?";
  const std::string expectedStart =
      line(kTitle) + kAskWorkspace + line(ws.workspacePath()) + "1 : " + shown +
      "\r\n2 : sensor\r\n3 : comm\r\n" + kAskSourceNumber + "1\r\n" + kAskNewName +
      "drive\r\n" + shown + kCopyJoin + "drive" + line(kCopySuffix);
  EXPECT_BYTES(expectedStart, outcome.output.substr(0, expectedStart.size()));
  EXPECT_NE(std::string::npos,
            outcome.output.find(line(kPreviewBefore + "\"" + shown + "\"") +
                                line(kPreviewAfter + "\"drive\"") +
                                line(kPreviewBefore + "\"" + from + sep + "main.c\"??") +
                                line(kPreviewAfter + "\"" + to + sep + "main.c\"??")))
      << outcome.output;
  for (char c : outcome.output)
    EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n' && c != '\t')
        << testing_support::hexBytes(outcome.output);
  EXPECT_EQ(kExitDone, outcome.exitCode);
}

}  // namespace
}  // namespace hwsdup
