#include "app/run_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "tests/support/small_workspace.h"
#include "tests/support/fault_injection.h"
#include "tests/support/strict_format.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::kCrLf;
using testing_support::kSeparator;
using testing_support::line;
using testing_support::runDialogueWith;
using testing_support::RunOutcome;
using testing_support::ScratchFolder;
using testing_support::SmallWorkspace;


// GoogleTest builds a new fixture, and with it a new SmallWorkspace, for each test. Runs inside
// one test share it, so a second run sees what the first one left.
class DialogueTest : public ::testing::Test {
 protected:
  static std::string sub(const std::string& a, const std::string& b) {
    return SmallWorkspace::inFolder(a, b);
  }
  std::string workspaceAnswer() { return ws.workspaceAnswer(); }
  std::string listed() { return "1 : motor\r\n2 : sensor\r\n3 : comm\r\n"; }
  RunOutcome runWith(const std::string& input) { return ws.run(input); }

  SmallWorkspace ws;
  // These refer into ws, which has to stay declared before them: members are initialized in the
  // order of their declaration.
  ScratchFolder& work = ws.work;
  ScratchFolder& folder = ws.folder;
  const std::string& originalWorkspace = ws.originalWorkspace;
};

// A workspace is a file whose name ends in ".hws", in any letter case,
// once the quotes and the blanks at the end are dropped.
TEST_F(DialogueTest, WorkspacePathsByTheirEnd) {
  for (const char* name : {"WS01.HWS", "ws01.Hws", "WORK~1.HWS", "ws01.hws.bak", "notes.hws.txt"})
    folder.write(name, originalWorkspace);
  const struct {
    std::string answer;
    bool workspace;
  } cases[] = {
      {folder.file("WS01.HWS"), true},
      {folder.file("ws01.Hws"), true},
      {folder.file("WORK~1.HWS"), true},
      {" \"" + folder.file("WS01.HWS") + "\" ", true},
      {folder.file("ws01.hws") + " \t", true},
      {folder.file("ws01.hws.bak"), false},
      {"\"" + folder.file("ws01.hws.bak") + "\"", false},
      {folder.file("notes.hws.txt"), false},
      {"", false},
      {"ws", false},
      {"D:\\ws.hws\\a.txt", false},
  };
  for (const auto& c : cases) {
    // The workspace is listed, then a number that names no project.
    RunOutcome outcome = runWith(c.answer + "\r\n9\r\n");
    EXPECT_BYTES(line(kTitle) + kAskWorkspace +
                     (c.workspace ? listed() + kAskSourceNumber + line(kRefuseNumber)
                                  : line(kRefuseWorkspace)),
                 outcome.output)
        << c.answer;
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_EQ(std::vector<std::uint32_t>{c.workspace ? 2000u : 3000u}, outcome.sleeps);
  }
  EXPECT_FALSE(folder.exists("ws01.hws.bak.bak"));
}

TEST_F(DialogueTest, AMissingWorkspaceEndsTheRunBeforeTheSecondQuestion) {
  RunOutcome outcome = runWith("D:\\ws\\a.HWS\r\n1\r\n");
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + line("D:\\ws\\a.HWS") + line(kWorkspaceMissing),
               outcome.output);
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_EQ(std::vector<std::uint32_t>{3000}, outcome.sleeps);
}

// Only in double quotes is a comma part of the path, as a pasted path has it.
TEST_F(DialogueTest, APathWithACommaIsAskedAgain) {
  // The bare comma makes two items of the answer, so the question comes again. The empty line is
  // there to answer it and end the run.
  RunOutcome outcome = runWith("a,b.hws\r\n\r\n");
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + kTooManyItems + "\n" + kAskWorkspace +
                   line(kRefuseWorkspace),
               outcome.output);
  // In quotes the answer is one item. The path is printed without its quotes, and the run ends at
  // the missing file before the empty line is needed.
  outcome = runWith("\"a,b.hws\"\r\n\r\n");
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + line("a,b.hws") + line(kWorkspaceMissing),
               outcome.output);
}

// With three projects listed, 4 is the first empty row, 20 the table's last row (also empty) and
// 21 the first number past it. 276 would be 20 in 8 bits (276 - 256), and 127 and -128 are the
// limits of the 8-bit sourceNumber.
TEST_F(DialogueTest, NumbersThatNameNoProject) {
  // 257 and 258 would be 1 and 2 in 8 bits; 1.9 would be 1 cut to a whole
  // number. The last two are -1 and 1.9 in full width.
  for (const char* number : {"0", "4", "20", "21", "127", "-1", "-128", "abc", "", "276", "257",
                             "258", "1.9", "2.9", "\x81\x7c\x82\x50",
                             "\x82\x50\x81\x44\x82\x58"}) {
    RunOutcome outcome = runWith(workspaceAnswer() + number + kCrLf);
    EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + line(kRefuseNumber),
                 outcome.output)
        << number;
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_EQ(std::vector<std::uint32_t>{2000}, outcome.sleeps);
  }
}

TEST_F(DialogueTest, ShortNamesAreRefused) {
  // One double-byte character ("hyou", 0x95 0x5C) is two bytes.
  for (const char* name : {"", "ab", "\x95\x5c"}) {
    // 2 as people type it: also 2.0, in hexadecimal, after a blank and as
    // a full-width 2.
    for (const char* number : {"2", "2.0", "&H2", " 2", "\x82\x51"}) {
      // Reaching the name question shows that this spelling of 2 was taken as a project number;
      // only the name is refused.
      RunOutcome outcome = runWith(workspaceAnswer() + number + kCrLf + name + kCrLf);
      EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName +
                       line(kRefuseShortName),
                   outcome.output);
      EXPECT_EQ(std::vector<std::uint32_t>{2000}, outcome.sleeps);
    }
  }
}

TEST_F(DialogueTest, NamesInUseAndUnusableCharactersAreRefusedBeforeAnyWrite) {
  folder.makeFolder("taken");
  // A name is in use when a project has it ("sensor") or when only a folder does ("taken"). The
  // literal "a\x01" "b" is in two parts because b is a hexadecimal digit and would otherwise be
  // read into the escape.
  const struct {
    const char* name;
    const ByteString& message;
  } cases[] = {{"sensor", kNameInUse}, {"taken", kNameInUse},
               {"a\"b", kBadCharacters}, {"a\x01" "b", kBadCharacters}};
  for (const auto& c : cases) {
    RunOutcome outcome = runWith(workspaceAnswer() + "1\r\n" + c.name + kCrLf);
    EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName +
                     line(c.message),
                 outcome.output)
        << c.name;
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_BYTES(originalWorkspace, folder.read("ws01.hws"));
    EXPECT_FALSE(work.exists("copy.bat"));
  }
}

TEST_F(DialogueTest, TheEndOfInputEndsTheRunAtEachQuestion) {
  const std::string upTo[] = {
      line(kTitle) + kAskWorkspace,
      line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber,
      line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName,
  };
  const std::string inputs[] = {"", workspaceAnswer(), workspaceAnswer() + "1\r\n"};
  // Input i stops just before the answer to question i + 1, so the output has to end with that
  // question and the notice. Unlike a refused answer, this gives exit code 1.
  for (int i = 0; i < 3; ++i) {
    RunOutcome outcome = runWith(inputs[i]);
    EXPECT_BYTES(upTo[i] + line(kInputEnded), outcome.output);
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    EXPECT_EQ(std::vector<std::uint32_t>{2000}, outcome.sleeps);
  }
}

TEST_F(DialogueTest, AWholeDuplication) {
  RunOutcome outcome = runWith(workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName +
                   "motor" + kCopyJoin + "drive" + line(kCopySuffix) + line(kHeaderCopy) +
                   line(kHeaderProjectFile) + line(kHeaderWorkspace) + line(kFinished),
               outcome.output);
  EXPECT_EQ(kExitDone, outcome.exitCode);
  EXPECT_EQ(std::vector<std::uint32_t>{3000}, outcome.sleeps);

  EXPECT_BYTES("int main(void) { return 0; }\n", folder.read(sub("drive", "main.c")));
  // The copied project file keeps its old file name, motor.hwp, in the new folder; only its
  // contents are changed to name the new project.
  EXPECT_BYTES(ws.copiedProjectFile("drive"), folder.read(sub("drive", "motor.hwp")));
  EXPECT_BYTES(ws.workspaceWithCopy("drive"), folder.read("ws01.hws"));
  EXPECT_BYTES(originalWorkspace, folder.read("ws01.hws.bak"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
  EXPECT_FALSE(work.exists("copy.bat"));
  const std::string to = folder.file("drive");
  // The new project's four values are given as they stand in the file, so the first three carry
  // their double quotes and the closing 0 has none.
  EXPECT_TRUE(testing_support::readsBackWithNewProject(
      originalWorkspace, folder.read("ws01.hws"),
      {"\"drive\"", "\"" + to + "\"", "\"" + to + kSeparator + "motor.hwp\"", "0"}));

  // The next run lists the new project and can copy it in turn.
  outcome = runWith(workspaceAnswer() + "4\r\ndrive2\r\n");
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + "4 : drive\r\n" + kAskSourceNumber +
                   kAskNewName + "drive" + kCopyJoin + "drive2" + line(kCopySuffix) +
                   line(kHeaderCopy) + line(kHeaderProjectFile) + line(kHeaderWorkspace) +
                   line(kFinished),
               outcome.output);
  // The source of this second copy is itself a copy, so the name and the path in the file must
  // have moved on from drive to drive2, while the file is still called motor.hwp.
  EXPECT_BYTES("[PROJECT_NAME]\r\n\"drive2\"\r\n[FILES]\r\n\"" + folder.file("drive2") +
                   kSeparator + "main.c\"\r\n",
               folder.read(sub("drive2", "motor.hwp")));
}

// A copy that fails once the new folder was made: the folder and what the
// copy put into it are taken back before the failure is printed.
TEST_F(DialogueTest, AFailedCopyIsTakenBackAndNamed) {
  // The listing of the new folder, once the copy has ended, fails.
  testing_support::FaultPlan plan;
  plan.callName = "listFolder";
  plan.path = folder.file("newsensor");
  plan.failAt = 1;
  RunOutcome outcome = testing_support::runDialogueWithFault(
      workspaceAnswer() + "2\r\nnewsensor\r\n", work.path(), plan);
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName +
                   "sensor" + kCopyJoin + "newsensor" + line(kCopySuffix) + line(kHeaderCopy) +
                   line(folder.file("newsensor")) +
                   line(sys().systemErrorText(testing_support::kAccessDenied)) + line(kCopyFailed),
               outcome.output);
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_EQ(std::vector<std::uint32_t>{3000}, outcome.sleeps);
  EXPECT_BYTES(originalWorkspace, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("newsensor"));
  EXPECT_FALSE(folder.exists("ws01.hws.bak"));
  EXPECT_FALSE(work.exists("copy.bat"));
}

TEST_F(DialogueTest, AMissingProjectFileStopsTheRunBeforeTheWorkspaceChanges) {
  // Asserted, not just expected: with the project file still there, the run would go through and
  // the checks below would mean nothing.
  ASSERT_TRUE(nativeSystemCalls().deleteFile(folder.file(sub("comm", "comm.hwp")).c_str()));
  RunOutcome outcome = runWith(workspaceAnswer() + "3\r\ncomm2\r\n");
  // Found before anything is written: no copy is begun.
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName +
                   line(folder.file(sub("comm", "comm.hwp"))) +
                   line(sys().systemErrorText(testing_support::kFileNotFound)) +
                   line(kProjectFileFailed),
               outcome.output);
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_BYTES(originalWorkspace, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("comm2"));
}

// A folder value with a separator at its end ("...\motor\") names the same
// folder: the copy, the new project file and its rewritten references are
// those of "...\motor".
TEST_F(DialogueTest, AFolderValueEndingInASeparatorIsTheSameFolder) {
  // The closing quote and the opening quote of the next value belong to the search text. They keep
  // it from matching the project file's path, which starts with the same folder but goes on with a
  // separator.
  const std::string plain = "\"" + folder.file("motor") + "\" \"";
  const std::string ending = "\"" + folder.file("motor") + kSeparator + "\" \"";
  std::string workspace = originalWorkspace, after = ws.workspaceWithCopy("drive");
  workspace.replace(workspace.find(plain), plain.size(), ending);
  // The source project's own line must keep its final separator in the updated workspace, so the
  // expected text gets the same change as the input.
  after.replace(after.find(plain), plain.size(), ending);
  folder.write("ws01.hws", workspace);
  RunOutcome outcome = runWith(workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_BYTES("int main(void) { return 0; }\n", folder.read(sub("drive", "main.c")));
  EXPECT_BYTES(ws.copiedProjectFile("drive"), folder.read(sub("drive", "motor.hwp")));
  EXPECT_BYTES(after, folder.read("ws01.hws"));
}

TEST_F(DialogueTest, AWorkspaceWithoutInformationLineIsNotChanged) {
  // Cutting the text here leaves the projects readable but their section unclosed, so there is no
  // line to put the new project in front of.
  std::string workspace = originalWorkspace.substr(0, originalWorkspace.find("[INFORMATION]"));
  folder.write("ws01.hws", workspace);
  RunOutcome outcome = runWith(workspaceAnswer() + "1\r\ndrive\r\n");
  // Compared only from the name question on. That question is still asked, so the unclosed section
  // stops the run after the last answer, yet before the new folder is made.
  EXPECT_BYTES(kAskNewName + line(folder.file("ws01.hws")) + line(kReasonNoSectionEnd) +
                   line(kWorkspaceFailed),
               outcome.output.substr(outcome.output.find(kAskNewName)));
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_BYTES(workspace, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
  EXPECT_FALSE(folder.exists("drive"));
}

// A workspace given as a symbolic link is updated where the link leads:
// the link stays a link, its target lists the copy, and the backup and
// the new folder stand beside the target. Where no link can be made (a
// Windows without the right to), there is nothing to show.
TEST_F(DialogueTest, AWorkspaceThatIsALinkIsUpdatedWhereItLeads) {
  const std::string link = work.file("link.hws");
  std::error_code error;
  std::filesystem::create_symlink(folder.file("ws01.hws"), link, error);
  if (error) GTEST_SKIP() << "no symbolic link: " << error.message();
  RunOutcome outcome = runWith(link + "\r\n1\r\ndrive\r\n");
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_BYTES(ws.workspaceWithCopy("drive"), folder.read("ws01.hws"));
  EXPECT_BYTES(originalWorkspace, folder.read("ws01.hws.bak"));
  EXPECT_BYTES(ws.copiedProjectFile("drive"), folder.read(sub("drive", "motor.hwp")));
  EXPECT_FALSE(work.exists("link.hws.bak"));
  EXPECT_FALSE(work.exists("drive"));
}

// A workspace with a second "[PROJECTS]" section: the numbers on the
// screen are the numbers an answer chooses, through both sections, and
// each listed project's name is taken. The copy goes in front of the
// second section's "[INFORMATION]" line.
TEST_F(DialogueTest, TheListedNumberChoosesThroughEverySection) {
  std::string workspace = originalWorkspace;
  const std::string comm = "\"comm\" \"" + folder.file("comm") + "\" \"" +
                           folder.file(sub("comm", "comm.hwp")) + "\" 0 \r\n";
  const std::size_t at = workspace.find(comm);
  ASSERT_NE(std::string::npos, at);
  // comm moves to a second section of its own.
  workspace.erase(at, comm.size());
  workspace += "[PROJECTS]\r\n" + comm + "[INFORMATION]\r\n";
  folder.write("ws01.hws", workspace);
  const std::string asked = line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber;

  RunOutcome outcome = runWith(workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_BYTES(asked + kAskNewName + "motor" + kCopyJoin + "drive" + line(kCopySuffix) +
                   line(kHeaderCopy) + line(kHeaderProjectFile) + line(kHeaderWorkspace) +
                   line(kFinished),
               outcome.output);
  std::string expected = workspace;
  const std::string to = folder.file("drive");
  expected.insert(expected.rfind("[INFORMATION]"),
                  "\"drive\" \"" + to + "\" \"" + to + kSeparator + "motor.hwp\" 0 \r\n");
  EXPECT_BYTES(expected, folder.read("ws01.hws"));

  // The third listed, in the second section, is chosen by its number, and
  // the names of the first section are taken.
  folder.write("ws01.hws", workspace);
  outcome = runWith(workspaceAnswer() + "3\r\nSENSOR\r\n");
  EXPECT_BYTES(asked + kAskNewName + line(kNameInUse), outcome.output);
  outcome = runWith(workspaceAnswer() + "3\r\ncomm2\r\n");
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_TRUE(folder.exists(sub("comm2", "comm.hwp")));
}

}  // namespace
}  // namespace hwsdup
