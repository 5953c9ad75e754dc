// The files a project needs in subfolders, /s that copies them, and the
// session files the project file names, rewritten in the copy: whole
// in-process runs on a small workspace whose motor project keeps its
// sources under "src".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/folder_copy.h"
#include "app/run_sequence.h"
#include "platform/copy_line.h"
#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/small_workspace.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::FaultPlan;
using testing_support::kSeparator;
using testing_support::line;
using testing_support::RunOutcome;
using testing_support::SmallWorkspace;

// Held at namespace scope because the lambdas that stand in for commandLineArguments capture
// nothing and must reach the list without a capture. It has to be set before the run starts.
std::vector<std::string> givenArguments;

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

class SubfoldersTest : public ::testing::Test {
 protected:
  // gtest calls this once before each test body. The tests that loop over cases call it again
  // themselves, since they replace ws after each round.
  void SetUp() override {
    const std::string sep(1, kSeparator);
    ws.folder.makeFolder(in("src"));
    ws.folder.makeFolder(in("src" + sep + "deep"));
    ws.folder.makeFolder(in("empty"));
    // These two files hold 10 bytes each and deep's x.c holds 7, which gives the 3 files and 27
    // bytes the preview test expects for src.
    ws.folder.write(in("src" + sep + "main.c"), "int main;\n");
    ws.folder.write(in("src" + sep + "util.c"), "int util;\n");
    ws.folder.write(in("src" + sep + "deep" + sep + "x.c"), "int x;\n");
    // The folder named in other letter case, and through $(PROJDIR) in
    // other letter case too; a file that is not there is not needed.
    ws.folder.write(in("motor.hwp"),
                    "[PROJECT_NAME]\r\n\"motor\"\r\n[FILES]\r\n\"" + upper(motor()) + sep +
                        "src" + sep + "main.c\"\r\n\"$(projdir)" + sep + "src" + sep +
                        "util.c\"\r\n\"$(PROJDIR)" + sep + "inc" + sep + "none.h\"\r\n"
                        "[SESSIONS]\r\nmotor.hsf\r\n[OPTIONS]\r\n\"a\"\r\n");
    // Three paths that start like the folder go in here, but only two are the folder itself, so
    // the preview counts 2 references.
    ws.folder.write(in("motor.hsf"), session(upper(motor()), upper(motor())));
    ws.folder.write(in("Readme.txt"), "Built in " + motor() + "\r\nby hand\r\n");
  }
  std::string in(const std::string& name) { return SmallWorkspace::inFolder("motor", name); }
  std::string motor() const { return ws.folder.file("motor"); }
  std::string drive(const std::string& name) {
    return ws.folder.file(SmallWorkspace::inFolder("drive", name));
  }
  // A session file that names the folder twice, the second time with
  // LF alone, and a longer name ("MOTORx") that is not the folder.
  static std::string session(const std::string& folder, const std::string& longer) {
    return "[SESSION]\r\n\"motor\" \"" + folder + kSeparator + "motor.hwp\"\n\"" + folder +
           "\"\r\n\"" + longer + "x\"\r\n";
  }
  // Answers the dialogue with the workspace, project 1 and the new name drive, and passes options
  // only through the command line.
  RunOutcome run(std::vector<std::string> arguments, const FaultPlan& plan = {}) {
    givenArguments = std::move(arguments);
    return testing_support::runDialogueWithFault(ws.workspaceAnswer() + "1\r\ndrive\r\n",
                                                 ws.work.path(), plan, [] {
                                                   sys().commandLineArguments =
                                                       [](std::vector<std::string>* out) {
                                                         *out = givenArguments;
                                                         return true;
                                                       };
                                                 });
  }

  SmallWorkspace ws;
};

TEST_F(SubfoldersTest, TheTreeIsCopiedWithSlashSAndNamedAsLeftOutWithout) {
  const std::string sep(1, kSeparator);
  const struct {
    std::vector<std::string> arguments;
    bool tree;
  } cases[] = {{{}, false}, {{"/S"}, true}, {{"--Subfolders"}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? "without /s" : c.arguments[0]);
    SetUp();
    RunOutcome outcome = run(c.arguments);
    // Two files are listed: main.c and util.c, which the project file names. deep's x.c is there
    // but not named, and none.h is named but not there, so neither counts. The paths use the
    // folder's own letter case, not the capitals or the $(projdir) of the project file.
    const std::string leftOut = line(kLeftOutFiles + "2" + kLeftOutFileCount) +
                                line(motor() + sep + "src" + sep + "main.c") +
                                line(motor() + sep + "src" + sep + "util.c") +
                                line(kLeftOutHint);
    const std::string end = line(kHeaderWorkspace) + (c.tree ? "" : leftOut) + line(kFinished);
    // Without this check a shorter output would make the unsigned difference wrap, and substr
    // would throw instead of showing what differs.
    ASSERT_GE(outcome.output.size(), end.size());
    EXPECT_BYTES(end, outcome.output.substr(outcome.output.size() - end.size()));
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_BYTES(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
    for (const std::string& name :
         {"src" + sep + "main.c", "src" + sep + "util.c", "src" + sep + "deep" + sep + "x.c"})
      EXPECT_EQ(c.tree, ws.folder.exists(SmallWorkspace::inFolder("drive", name))) << name;
    EXPECT_EQ(c.tree, ws.folder.exists(SmallWorkspace::inFolder("drive", "empty")));
    // The session file names the folder in other letter case: the folder
    // is replaced, the project name is not.
    EXPECT_BYTES(session(ws.folder.file("drive"), upper(motor())),
                 ws.folder.read(SmallWorkspace::inFolder("drive", "motor.hsf")));
    // Other files stay as they are.
    EXPECT_BYTES(ws.folder.read(in("Readme.txt")),
                 ws.folder.read(SmallWorkspace::inFolder("drive", "Readme.txt")));
    // The next case starts from a fresh workspace.
    ws.~SmallWorkspace();
    // Builds the new object in the storage of the one just destroyed. The fixture destroys ws once
    // more at its end, so a live object must stand there whenever the body returns; the ASSERT
    // above can return only before the destructor call.
    new (&ws) SmallWorkspace();
  }
}

// The session file is rewritten with and without /s, so both runs must fail there and take back
// everything made so far.
TEST_F(SubfoldersTest, ASessionFileThatCannotBeWrittenTakesTheTreeBack) {
  for (const char* option : {"", "/s"}) {
    SCOPED_TRACE(option);
    SetUp();
    FaultPlan plan;
    // The fault is aimed at writes to the copy's session file alone, so the run gets as far as a
    // new folder that has to be taken back.
    plan.callName = "writeFile";
    plan.path = drive("motor.hsf");
    plan.failAt = 1;
    plan.persist = true;
    // An empty option stands for no argument at all, not for an argument that is empty.
    RunOutcome outcome = run(*option ? std::vector<std::string>{option} : std::vector<std::string>{},
                             plan);
    const std::string end = line(kHeaderProjectFile) + line(drive("motor.hsf")) +
                            line(sys().systemErrorText(testing_support::kDiskFull)) +
                            line(kProjectFileFailed);
    ASSERT_GE(outcome.output.size(), end.size());
    EXPECT_BYTES(end, outcome.output.substr(outcome.output.size() - end.size()));
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    // Nothing may stay registered for a copy that was taken back, or the workspace would list a
    // missing folder.
    EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
    EXPECT_FALSE(ws.folder.exists("drive"));
    ws.~SmallWorkspace();
    new (&ws) SmallWorkspace();
  }
}

TEST_F(SubfoldersTest, ThePreviewNamesTheNeededFilesTheFoldersLeftOutAndTheTextFiles) {
  const std::string sep(1, kSeparator);
  // The left side repeats the path as the project file spells it, capitals and $(projdir)
  // included, while the right side is the full path in the new folder. none.h has no line because
  // it does not exist.
  const std::string needed =
      line(kPreviewNeeded) +
      line(upper(motor()) + sep + "src" + sep + "main.c" + kPreviewNeededArrow + drive("src") +
           sep + "main.c") +
      line("$(projdir)" + sep + "src" + sep + "util.c" + kPreviewNeededArrow + drive("src") + sep +
           "util.c");
  const std::string textFiles = line(kPreviewSessionFile + drive("motor.hsf") + " 2" +
                                     kPreviewSessionReferences) +
                                line(kPreviewOldFolderFiles) + line("Readme.txt 1" +
                                                                    kPreviewOldFolderLines);
  // The needed files appear a second time under kPreviewNotCopied, now by their path in the old
  // folder, because without /s src stays behind.
  const std::string withoutS =
      needed + line(kPreviewFoldersLeftOut) + line("empty 0" + kPreviewFolderCount + "0" +
                                                   kPreviewFolderBytes) +
      line("src 3" + kPreviewFolderCount + "27" + kPreviewFolderBytes) + textFiles +
      line(kPreviewNotCopied) + line(motor() + sep + "src" + sep + "main.c") +
      line(motor() + sep + "src" + sep + "util.c") + line(kPreviewDone);
  RunOutcome outcome = run({"/n"});
  EXPECT_NE(std::string::npos, outcome.output.find(withoutS)) << outcome.output;
  // The preview makes nothing, so the second run can use the same workspace without another SetUp.
  outcome = run({"/n", "/s"});
  // The three parts are joined without a gap, so the match also proves that no folder left out and
  // no file not copied is named between them.
  EXPECT_NE(std::string::npos, outcome.output.find(needed + textFiles + line(kPreviewDone)))
      << outcome.output;
  EXPECT_FALSE(ws.folder.exists("drive"));
}

// With /s, a new folder inside the tree the copy takes would be copied
// into itself: a project whose folder is the workspace's own is refused
// with /s, before anything is written, and copied without it.
TEST(SubfolderChecks, ANewFolderInsideTheTreeIsRefusedWithSlashS) {
  SmallWorkspace ws;
  std::string workspace = ws.originalWorkspace;
  const std::string folder = ws.folder.path().substr(0, ws.folder.path().size() - 1);
  ws.folder.write("top.hwp", "\"top\"\r\n");
  const std::string row = "\"top\" \"" + folder + "\" \"" + ws.folder.file("top.hwp") + "\" 1 \r\n";
  // The row goes in right before the section's closing line, which makes it the last project
  // listed; the run below picks it as number 4.
  workspace.insert(workspace.find("[INFORMATION]"), row);
  ws.folder.write("ws01.hws", workspace);
  givenArguments = {ws.workspacePath(), "4", "drive", "/s"};
  RunOutcome outcome = testing_support::runDialogueWith("", ws.work.path(), [] {
    sys().commandLineArguments = [](std::vector<std::string>* out) {
      *out = givenArguments;
      return true;
    };
  });
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_TRUE(testing_support::endsWith(outcome.output, line(ws.folder.file("drive")) +
                                                            line(kReasonCopyIntoItself) +
                                                            line(kCopyFailed)))
      << outcome.output;
  EXPECT_FALSE(ws.folder.exists("drive"));
  EXPECT_BYTES(workspace, ws.folder.read("ws01.hws"));
}

TEST(SubfolderSwitches, TheBatchLineCarriesThemAndTheCopyChildReadsThem) {
  const std::string line =
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n";
  const std::string treeLine =
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" /E /I <nul\r\n";
  EXPECT_BYTES(treeLine, copyCommandLine(kSubfolderSwitches));
  EXPECT_BYTES(line, copyCommandLine());
  const std::vector<std::string> environment = {"HWSDUP_XCOPY=C:\\x.exe", "HWSDUP_FROM=C:\\a",
                                                "HWSDUP_TO=C:\\b"};
  std::string from, to;
  bool tree = false;
  ASSERT_TRUE(parseCopyLine(treeLine, environment, &from, &to, &tree));
  EXPECT_TRUE(tree);
  // The variable gives C:\b, and the backslash that follows it in the line is kept.
  EXPECT_EQ("C:\\b\\", to);
  // tree still holds true from the line before, so this also shows that the parser clears it.
  ASSERT_TRUE(parseCopyLine(line, environment, &from, &to, &tree));
  EXPECT_FALSE(tree);
  // /E without its partner /I is refused rather than read as a tree copy or a plain one.
  EXPECT_FALSE(parseCopyLine(
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" /E <nul\r\n", environment,
      &from, &to, &tree));
}

}  // namespace
}  // namespace hwsdup
