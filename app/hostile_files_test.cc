// Whole runs on workspace and project files that are damaged, odd or huge:
// each gives a clear outcome, and nothing is lost.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/run_sequence.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::endsWith;
using testing_support::kSeparator;
using testing_support::readFileBytes;
using testing_support::RunOutcome;
using testing_support::runDialogueWith;
using testing_support::ScratchFolder;

const std::string kCorpus = std::string(HWSDUP_SOURCE_DIR) + "/tests/hostile/";
// "hyouji" and "sofuto" in Shift-JIS: both second bytes are backslashes.
const std::string kHyouji = "\x95\x5c\x8e\xa6";
const std::string kSofuto = "\x83\x5c\x83\x74\x83\x67";

// The search goes on behind the text just put in, so a `to` that holds `from` is not replaced
// again. `from` must not be empty: it would match at each step and the loop would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

class HostileFilesTest : public ::testing::Test {
 protected:
  // The workspace folder as the corpus's @WS@ stands for it.
  std::string wsFolder() const {
    std::string path = folder.path();
    path.pop_back();
    return path;
  }
  // "@WS@\" becomes the folder with its own separator, as the tool derives
  // folders from the workspace path; @NEWSEP@ is the separator the tool
  // joins a new project file with, the one its folder uses.
  std::string fill(const std::string& text) const {
    // The longer marker must go before the bare one: replacing @WS@ first would leave "@WS@\motor"
    // with the corpus's backslash instead of kSeparator, and the longer pattern would find
    // nothing.
    return replaceAll(replaceAll(replaceAll(text, "@NEWSEP@", std::string(1, kSeparator)),
                                 "@WS@\\", folder.path()),
                      "@WS@", wsFolder());
  }
  std::string corpus(const std::string& name) const { return fill(readFileBytes(kCorpus + name)); }
  void put(const std::string& name, const std::string& bytes) {
    std::size_t slash = name.rfind(kSeparator);
    if (slash != std::string::npos) folder.makeFolder(name.substr(0, slash));
    folder.write(name, bytes);
  }
  std::string sub(const std::string& a, const std::string& b) const { return a + kSeparator + b; }

  RunOutcome run(const std::string& answers) {
    // Taken anew for each run, so a test that runs twice compares with the workspace as its second
    // run found it.
    before = folder.read("ws.hws");
    return runDialogueWith(folder.file("ws.hws") + "\r\n" + answers, work.path());
  }
  // The workspace is unchanged and the output ends with `message`.
  void expectUnchanged(const RunOutcome& outcome, std::uint32_t exitCode,
                       const ByteString& message) {
    // A refused answer ends with kExitDone and a failure with kExitFailed; both must leave the
    // workspace alone, so the caller gives the code.
    EXPECT_EQ(exitCode, outcome.exitCode);
    EXPECT_TRUE(endsWith(outcome.output, message + "\r\n")) << outcome.output;
    EXPECT_BYTES(before, folder.read("ws.hws"));
    EXPECT_FALSE(folder.exists("tmp.txt"));
    EXPECT_FALSE(work.exists("copy.bat"));
  }
  void expectRegistered(const RunOutcome& outcome, const std::string& after) {
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_TRUE(endsWith(outcome.output, kFinished + "\r\n")) << outcome.output;
    EXPECT_BYTES(after, folder.read("ws.hws"));
    EXPECT_BYTES(before, folder.read("ws.hws.bak"));
    EXPECT_FALSE(folder.exists("tmp.txt"));
  }

  // The corpus `name` copied as drive gives its ".after" files.
  void expectCopiedWithLineEnds(const std::string& name) {
    put("ws.hws", corpus(name + "/ws.hws"));
    put(sub("motor", "motor.hwp"), corpus(name + "/motor/motor.hwp"));
    expectRegistered(run("1\r\ndrive\r\n"), corpus(name + "/ws.hws.after"));
    EXPECT_BYTES(corpus(name + "/motor.hwp.after"), folder.read(sub("drive", "motor.hwp")));
  }

  ScratchFolder work, folder;
  std::string before;
};

TEST_F(HostileFilesTest, BinaryBytesAndNulsAreKeptAsTheyAre) {
  put("ws.hws", corpus("binary_bytes/ws.hws"));
  put(sub("motor", "motor.hwp"), corpus("binary_bytes/motor/motor.hwp"));
  RunOutcome outcome = run("1\r\ndrive\r\n");
  expectRegistered(outcome, corpus("binary_bytes/ws.hws.after"));
  EXPECT_BYTES(corpus("binary_bytes/motor.hwp.after"), folder.read(sub("drive", "motor.hwp")));
}

TEST_F(HostileFilesTest, AProjectFileValueWithoutItsClosingQuote) {
  put("ws.hws", corpus("unmatched_quote/ws.hws"));
  put(sub("motor", "motor.hwp"), corpus("unmatched_quote/motor/motor.hwp"));
  put(sub("sensor", "sensor.hwp"), corpus("unmatched_quote/sensor/sensor.hwp"));
  // The quote opened after x takes the comma in: "broken "x" ,y is one line.
  RunOutcome outcome = run("3\r\nsensor2\r\n");
  // The name of 2 ends at its second quote, its blank kept, and sensor still counts as 3, the
  // number this run answers with.
  EXPECT_NE(std::string::npos, outcome.output.find("2 : broken \r\n3 : sensor\r\n"));
  expectUnchanged(outcome, kExitFailed, kProjectFileFailed);
}

TEST_F(HostileFilesTest, NoInformationLineMeansNoRegistration) {
  put("ws.hws", corpus("no_information/ws.hws"));
  put(sub("motor", "motor.hwp"), corpus("no_information/motor/motor.hwp"));
  // The new project's line goes in right before [INFORMATION], as ATwentyMegabyteLine spells out.
  // Without that line there is no place for it, so the run must fail with ws.hws untouched.
  expectUnchanged(run("1\r\ndrive\r\n"), kExitFailed, kWorkspaceFailed);
}

TEST_F(HostileFilesTest, CrOnlyLineEndsListNothing) {
  put("ws.hws", corpus("cr_only/ws.hws"));
  put(sub("motor", "motor.hwp"), corpus("cr_only/motor/motor.hwp"));
  // No project is listed, so even number 1 is refused and the dialogue needs no new name.
  expectUnchanged(run("1\r\n"), kExitDone, kRefuseNumber);
}

// A workspace and a project file whose lines all end in LF keep LF, the new
// line included, as a git checkout may leave them.
TEST_F(HostileFilesTest, LfOnlyLineEndsAreKept) { expectCopiedWithLineEnds("lf_only"); }

// Mixed line ends, and a last line without one, are written with CR LF.
TEST_F(HostileFilesTest, MixedLineEndsAreWrittenWithCrLf) {
  expectCopiedWithLineEnds("mixed_ends");
}

TEST_F(HostileFilesTest, ShiftJisNamesWithBackslashSecondBytes) {
  put("ws.hws", corpus("shift_jis/ws.hws"));
  put(sub(kHyouji, kHyouji + ".hwp"), corpus("shift_jis/project.hwp"));
  // main.c is not the project file: finding it in the new folder shows that the folder's other
  // files are copied too.
  put(sub(kHyouji, "main.c"), "int x;\n");
  RunOutcome outcome = run("1\r\n" + kSofuto + "\r\n");
  expectRegistered(outcome, corpus("shift_jis/ws.hws.after"));
  EXPECT_BYTES(corpus("shift_jis/project.hwp.after"),
               folder.read(sub(kSofuto, kHyouji + ".hwp")));
  EXPECT_BYTES("int x;\n", folder.read(sub(kSofuto, "main.c")));
}

TEST_F(HostileFilesTest, EmptyAndMissingValues) {
  put("ws.hws", corpus("empty_values/ws.hws"));
  // Number 1 is listed, but its name is empty, so it is refused just as a number outside the list
  // is; 4 has a name and gets past that.
  RunOutcome outcome = run("1\r\n");
  EXPECT_NE(std::string::npos, outcome.output.find("1 : \r\n2 : \r\n3 : \r\n4 : x\r\n"));
  expectUnchanged(outcome, kExitDone, kRefuseNumber);
  // A name with no folder and no project file: nothing to read or copy,
  // found before anything is written.
  expectUnchanged(run("4\r\nnewx\r\n"), kExitFailed, kProjectFileFailed);
  EXPECT_FALSE(folder.exists("newx"));
}

TEST_F(HostileFilesTest, ATwentyMegabyteLine) {
  const std::string folderPath = folder.file("motor");
  const std::string longText(20 * 1000 * 1000, 'a');
  // The long text stands once as a header line of the workspace and once inside a path of the
  // project file, so both files hold a line of at least 20,000,000 bytes.
  put("ws.hws", "[HEADER]\r\n" + longText + "\r\n[PROJECTS]\r\n\"motor\" \"" + folderPath +
                    "\" \"" + folderPath + kSeparator + "motor.hwp\" 0 \r\n[INFORMATION]\r\n");
  put(sub("motor", "motor.hwp"),
      "\"motor\"\r\n\"" + folderPath + "\\" + longText + "\" \"" + folderPath + "\"\r\n");
  RunOutcome outcome = run("1\r\ndrive\r\n");
  // run() sets `before`, so this must come after it. The expected workspace is the old one with a
  // single line put in front of [INFORMATION].
  std::string after = before;
  const std::string to = folder.file("drive");
  after.insert(after.find("[INFORMATION]"),
               "\"drive\" \"" + to + "\" \"" + to + kSeparator + "motor.hwp\" 0 \r\n");
  expectRegistered(outcome, after);
  // A bare comparison keeps a failure report short; EXPECT_EQ would print both texts of 20 million
  // bytes.
  EXPECT_TRUE(folder.read(sub("drive", "motor.hwp")) ==
              "\"drive\"\r\n\"" + to + "\\" + longText + "\" \"" + to + "\"\r\n");
}

TEST_F(HostileFilesTest, AThousandProjects) {
  const std::string folderPath = folder.file("motor");
  std::string workspace = "[PROJECTS]\r\n";
  for (int i = 1; i <= 1000; ++i)
    workspace += "\"p" + std::to_string(i) + "\" \"" + folderPath + "\" \"" + folderPath +
                 kSeparator + "motor.hwp\" 0 \r\n";
  workspace += "[INFORMATION]\r\n";
  put("ws.hws", workspace);
  put(sub("motor", "motor.hwp"), "\"p1\"\r\n");
  RunOutcome outcome = run("1000\r\np500\r\n");
  EXPECT_NE(std::string::npos, outcome.output.find("999 : p999\r\n1000 : p1000\r\n" +
                                                   kAskSourceNumber));
  expectUnchanged(outcome, kExitDone, kNameInUse);
  outcome = run("1000\r\ndrive\r\n");
  std::string after = before;
  const std::string to = folder.file("drive");
  after.insert(after.find("[INFORMATION]"),
               "\"drive\" \"" + to + "\" \"" + to + kSeparator + "motor.hwp\" 0 \r\n");
  expectRegistered(outcome, after);
}

TEST_F(HostileFilesTest, AWorkspaceThatIsAFolder) {
  folder.makeFolder("ws.hws");
  // run() would first read ws.hws as a file, so the dialogue is started directly here and `before`
  // stays empty.
  RunOutcome outcome = runDialogueWith(folder.file("ws.hws") + "\r\n", work.path());
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  // The path, the system's reason (not a folder it can read), the message.
  const std::string tail = outcome.output.substr(outcome.output.rfind(folder.file("ws.hws") + "\r\n"));
  const std::string reason = tail.substr(folder.file("ws.hws").size() + 2);
  EXPECT_TRUE(endsWith(reason, "\r\n" + kWorkspaceReadFailed + "\r\n")) << tail;
  // Two line ends take 4 of the 6 bytes, so passing needs a reason of at least 3 bytes: one of 2
  // gives exactly the message's size + 6, which is not greater.
  EXPECT_GT(reason.size(), kWorkspaceReadFailed.size() + 6) << "no reason: " << tail;
}

// A read-only workspace, or a read-only backup, cannot be replaced: the
// run finds that before anything is written, on both systems (Wine's
// MoveFileExA would replace a read-only file, Windows' does not).
TEST_F(HostileFilesTest, AReadOnlyWorkspaceOrBackup) {
  namespace fs = std::filesystem;
  const auto writeBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const char* readOnly : {"ws.hws", "ws.hws.bak"}) {
    SCOPED_TRACE(readOnly);
    put("ws.hws", corpus("lf_only/ws.hws"));
    put("ws.hws.bak", "an older backup");
    put(sub("motor", "motor.hwp"), corpus("lf_only/motor/motor.hwp"));
    fs::permissions(fs::path(folder.file(readOnly)), writeBits, fs::perm_options::remove);
    RunOutcome outcome = run("1\r\ndrive\r\n");
    expectUnchanged(outcome, kExitFailed, kWorkspaceFailed);
    // Both passes end with the same message, so the path in the output is what tells the user
    // which file blocks the run.
    EXPECT_NE(std::string::npos, outcome.output.find(folder.file(readOnly) + "\r\n"));
    EXPECT_FALSE(folder.exists("drive"));
    EXPECT_BYTES("an older backup", folder.read("ws.hws.bak"));
    // Both passes use the same scratch folder: without its write bit back, ws.hws could refuse the
    // second pass's put().
    fs::permissions(fs::path(folder.file(readOnly)), fs::perms::owner_write, fs::perm_options::add);
  }
}

}  // namespace
}  // namespace hwsdup
