// Whole runs on a workspace in the shape the IDE writes, with answers as
// Windows users give them: pasted and relative paths, names that Windows
// cannot hold, Japanese names. Every file the run leaves is compared byte
// for byte, and each workspace and project file must still read back in
// the IDE's strict format.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/run_sequence.h"
#include "platform/platform.h"
#include "tests/support/realistic_workspace.h"
#include "tests/support/strict_format.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::endsWith;
using testing_support::FormatRow;
using testing_support::FormatSection;
using testing_support::hexBytes;
using testing_support::kHyouji;
using testing_support::kSeparator;
using testing_support::line;
using testing_support::readFileBytes;
using testing_support::readsBackWithNewProject;
using testing_support::readStrictFormat;
using testing_support::RealisticWorkspace;
using testing_support::RunOutcome;


std::string listed() { return "1 : motor\r\n2 : sensor\r\n3 : " + kHyouji + "\r\n"; }

// The names directly inside a folder, sorted.
std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<FolderEntry> entries;
  EXPECT_TRUE(nativeSystemCalls().listFolder(folder.c_str(), &entries)) << folder;
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// The project row the tool adds for `name`, a copy of motor.
FormatRow newRow(const RealisticWorkspace& ws, const std::string& name) {
  const std::string folder = ws.folder() + name;
  return {"\"" + name + "\"", "\"" + folder + "\"",
          "\"" + folder + kSeparator + "motor.hwp\"", "1"};
}

// The projects' own files are as they were laid out.
void expectSourcesUntouched(const RealisticWorkspace& ws) {
  for (const auto& file : RealisticWorkspace::kLaidOut) {
    if (!*file[1]) continue;  // the workspace file
    EXPECT_BYTES(ws.data(file[0]),
                 readFileBytes(ws.folder() + file[1] + kSeparator + file[2]))
        << file[0];
  }
}

// Nothing was written: the workspace, its folder and the working folder
// hold what they held.
void expectNothingWritten(const RealisticWorkspace& ws, const std::string& workingFolder) {
  EXPECT_BYTES(ws.data("ws01.hws"), ws.read("ws01.hws"));
  expectSourcesUntouched(ws);
  EXPECT_EQ(sorted({"ws01.hws", "motor", "sensor", kHyouji}), entriesOf(ws.folder()));
  EXPECT_EQ(std::vector<std::string>{}, entriesOf(ws.work.path()));
  EXPECT_FALSE(testing_support::pathExists(workingFolder + "copy.bat"));
}

TEST(RealisticWorkspace, TheFixtureAndTheExampleAreInTheStrictFormat) {
  RealisticWorkspace ws;
  std::vector<FormatSection> sections;
  for (const char* name : {"ws01.hws", "ws01.hws.after", "motor/motor.hwp", "drive.hwp.after",
                           "sensor/sensor.hwp", "display/display.hwp"})
    EXPECT_TRUE(readStrictFormat(ws.data(name), &sections)) << name;
  const std::string root = std::string(HWSDUP_SOURCE_DIR) + "/";
  for (const char* name : {"examples/ws01/ws01.hws", "examples/ws01/motor/motor.hwp",
                           "examples/ws01/sensor/sensor.hwp", "examples/ws01/comm/comm.hwp",
                           "tests/e2e/expected/ws01-after-drive.hws", "tests/e2e/expected/drive.hwp"})
    EXPECT_TRUE(readStrictFormat(readFileBytes(root + name), &sections)) << name;
  // The reader is strict: what the IDE does not write is refused.
  for (const char* text : {"[A]\r\nws01\r\n", "[A]\r\n\"a\"  1\r\n", "[A]\r\n\r\n", "\"a\"\r\n",
                           "[A]\r\n\"a\"", "[A]\r\n\"a\" \"b\r\n", "[A]\r\n1,2\r\n"})
    EXPECT_FALSE(readStrictFormat(text, &sections)) << hexBytes(text);
  // A second byte 0x5E ("ta" is 0x83 0x5E) is no ^ before a double quote.
  EXPECT_TRUE(readStrictFormat("[A]\r\n\"\x83\x5e\" 1\r\n", &sections));
  EXPECT_TRUE(readStrictFormat("[A]\r\n\"say ^\"hi^\"\" -2.5 \r\n", &sections));
}

TEST(RealisticWorkspace, CopyingMotorAsDriveGivesTheWholeOutcome) {
  RealisticWorkspace ws;
  RunOutcome outcome = ws.run(ws.workspacePath() + "\r\n1\r\ndrive\r\n", ws.work.path());
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName + "motor" +
                   kCopyJoin + "drive" + line(kCopySuffix) + line(kHeaderCopy) +
                   line(kHeaderProjectFile) + line(kHeaderWorkspace) + line(kFinished),
               outcome.output);
  EXPECT_EQ(kExitDone, outcome.exitCode);

  EXPECT_BYTES(ws.data("ws01.hws.after"), ws.read("ws01.hws"));
  EXPECT_BYTES(ws.data("ws01.hws"), ws.read("ws01.hws.bak"));
  EXPECT_BYTES(ws.data("drive.hwp.after"), ws.read("drive/motor.hwp"));
  EXPECT_BYTES(ws.data("motor/main.c"), ws.read("drive/main.c"));
  EXPECT_BYTES(ws.data("motor/motor.c"), ws.read("drive/motor.c"));
  EXPECT_EQ(sorted({"main.c", "motor.c", "motor.hwp"}), entriesOf(ws.path("drive")));
  EXPECT_EQ(sorted({"ws01.hws", "ws01.hws.bak", "motor", "sensor", kHyouji, "drive"}),
            entriesOf(ws.folder()));
  EXPECT_EQ(std::vector<std::string>{}, entriesOf(ws.work.path()));
  expectSourcesUntouched(ws);

  EXPECT_TRUE(readsBackWithNewProject(ws.data("ws01.hws"), ws.read("ws01.hws"), newRow(ws, "drive")));
  std::vector<FormatSection> sections;
  EXPECT_TRUE(readStrictFormat(ws.read("drive/motor.hwp"), &sections));
}

// A read-only source is copied as the system folder copy copies it, without
// the read-only attribute, so that the copy's project file can be replaced.
TEST(RealisticWorkspace, AReadOnlySourceIsCopied) {
  RealisticWorkspace ws;
  namespace fs = std::filesystem;
  const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
  for (const char* name : {"motor/motor.hwp", "motor/main.c"})
    fs::permissions(fs::path(ws.path(name)), writable, fs::perm_options::remove);
  RunOutcome outcome = ws.run(ws.workspacePath() + "\r\n1\r\ndrive\r\n", ws.work.path());
  EXPECT_EQ(kExitDone, outcome.exitCode);
  EXPECT_TRUE(endsWith(outcome.output, line(kFinished))) << outcome.output;
  EXPECT_BYTES(ws.data("drive.hwp.after"), ws.read("drive/motor.hwp"));
  EXPECT_BYTES(ws.data("ws01.hws.after"), ws.read("ws01.hws"));
  EXPECT_FALSE(nativeSystemCalls().isReadOnly(ws.path("drive/main.c").c_str()));
  for (const char* name : {"motor/motor.hwp", "motor/main.c"}) {
    EXPECT_TRUE(nativeSystemCalls().isReadOnly(ws.path(name).c_str())) << name;
    fs::permissions(fs::path(ws.path(name)), fs::perms::owner_write, fs::perm_options::add);
  }
}

// How the answer to the first question is taken. The workspace lies in a
// folder with a blank in its name. Registered: the new project's line holds
// absolute paths whatever was typed.
TEST(WorkspaceAnswers, PastedRelativeAndMissingPaths) {
  enum class From { Work, WorkspaceFolder };
  struct Case {
    const char* label;
    std::function<std::string(const RealisticWorkspace&)> answer;
    From from;
    bool registered;
    // When not registered: the path printed before the message, the message,
    // the pause and the exit code.
    std::function<std::string(const RealisticWorkspace&)> printed;
    const ByteString* message;
    std::uint32_t pause, exitCode;
    std::string folderName = "my ws";
  };
  using W = const RealisticWorkspace&;
  using Text = std::function<std::string(W)>;
  const auto registered = [](const char* label, Text answer, From from) {
    return Case{label, std::move(answer), from, true, nullptr, nullptr, 0, 0};
  };
  const auto ends = [](const char* label, Text answer, From from, Text printed,
                       const ByteString* message, std::uint32_t pause, std::uint32_t exitCode) {
    return Case{label, std::move(answer), from, false, std::move(printed), message, pause, exitCode};
  };
  const auto missing = [&ends](const char* label, Text answer, From from, Text printed) {
    return ends(label, std::move(answer), from, std::move(printed), &kWorkspaceMissing, 3000,
                kExitFailed);
  };
  const auto typed = [](const std::string& text) { return [text](W) { return text; }; };
  const auto inFolder = [](const char* folderName, Case c) {
    c.folderName = folderName;
    return c;
  };
  const Case cases[] = {
      registered("absolute, with a blank", [](W ws) { return ws.workspacePath(); }, From::Work),
      registered("pasted in double quotes", [](W ws) { return "\"" + ws.workspacePath() + "\""; },
                 From::Work),
      registered("relative", typed("ws01.hws"), From::WorkspaceFolder),
      registered("relative, in double quotes", typed("\"ws01.hws\""), From::WorkspaceFolder),
      registered("from the current folder", typed(".\\ws01.hws"), From::WorkspaceFolder),
      registered("through the parent folder",
                 [](W ws) { return "..\\" + ws.folderName() + "\\ws01.hws"; },
                 From::WorkspaceFolder),
#ifdef _WIN32
      registered("drive-relative", [](W ws) { return ws.folder().substr(0, 2) + "ws01.hws"; },
                 From::WorkspaceFolder),
#else
      // No drives here: the name is a file of the current folder, and none.
      missing("drive-relative", typed("C:ws01.hws"), From::WorkspaceFolder, typed("C:ws01.hws")),
#endif
      missing("relative, from another folder", typed("ws01.hws"), From::Work, typed("ws01.hws")),
      missing("missing", [](W ws) { return ws.folder() + "none.hws"; }, From::Work,
              [](W ws) { return ws.folder() + "none.hws"; }),
      missing("missing, in double quotes", [](W ws) { return "\"" + ws.folder() + "none.hws\""; },
              From::Work, [](W ws) { return ws.folder() + "none.hws"; }),
      missing("an opening double quote only", [](W ws) { return "\"" + ws.workspacePath(); },
              From::Work, [](W ws) { return "\"" + ws.workspacePath(); }),
      registered("a blank after the closing double quote",
                 [](W ws) { return "\"" + ws.workspacePath() + "\" "; }, From::Work),
      // Windows opens ws01.hws: the backup is ws01.hws.bak, not "ws01.hws .bak".
      registered("a blank after the path", [](W ws) { return ws.workspacePath() + " "; },
                 From::Work),
      registered("blanks and a tab inside the double quotes",
                 [](W ws) { return "\"" + ws.workspacePath() + " \t \""; }, From::Work),
      registered("relative, a tab after it", typed("ws01.hws\t"), From::WorkspaceFolder),
      // The comma of a pasted path belongs to it (without the double quotes
      // the answer is asked again: DialogueTest.APathWithACommaIsAskedAgain).
      inFolder("a,b", registered("a comma, in double quotes",
                                 [](W ws) { return "\"" + ws.workspacePath() + "\""; }, From::Work)),
      inFolder("a,b", missing("a comma, missing, in double quotes",
                              [](W ws) { return "\"" + ws.folder() + "none.hws\""; }, From::Work,
                              [](W ws) { return ws.folder() + "none.hws"; })),
      missing("missing, a blank after it", [](W ws) { return ws.folder() + "none.hws "; },
              From::Work, [](W ws) { return ws.folder() + "none.hws"; }),
      ends("two double quotes", typed("\"\""), From::Work, typed(""), &kRefuseWorkspace, 3000,
           kExitDone),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RealisticWorkspace ws(c.folderName);
    const std::string from = c.from == From::Work ? ws.work.path() : ws.folder();
    RunOutcome outcome = ws.run(c.answer(ws) + "\r\n1\r\ndrive\r\n", from);
    if (c.registered) {
      EXPECT_EQ(kExitDone, outcome.exitCode);
      EXPECT_TRUE(endsWith(outcome.output, listed() + kAskSourceNumber + kAskNewName + "motor" +
                                               kCopyJoin + "drive" + line(kCopySuffix) +
                                               line(kHeaderCopy) + line(kHeaderProjectFile) +
                                               line(kHeaderWorkspace) + line(kFinished)))
          << outcome.output;
      EXPECT_BYTES(ws.data("ws01.hws.after"), ws.read("ws01.hws"));
      EXPECT_BYTES(ws.data("ws01.hws"), ws.read("ws01.hws.bak"));
      EXPECT_BYTES(ws.data("drive.hwp.after"), ws.read("drive/motor.hwp"));
      EXPECT_EQ(sorted({"ws01.hws", "ws01.hws.bak", "motor", "sensor", kHyouji, "drive"}),
                entriesOf(ws.folder()));
      EXPECT_FALSE(testing_support::pathExists(from + "copy.bat"));
      continue;
    }
    const std::string printed = c.printed(ws);
    EXPECT_BYTES(line(kTitle) + kAskWorkspace + (printed.empty() ? "" : line(printed)) +
                     line(*c.message),
                 outcome.output);
    EXPECT_EQ(c.exitCode, outcome.exitCode);
    EXPECT_EQ(std::vector<std::uint32_t>{c.pause}, outcome.sleeps);
    expectNothingWritten(ws, from);
  }
}

// The new name: each refusal comes before anything is written, with its
// message, a pause of 2000 ms and exit code 0.
TEST(NewNameAnswers, WindowsNameRulesAndNamesInUse) {
  const struct {
    std::string name;
    const ByteString* message;  // null: the copy is made
  } cases[] = {
      {"\x8b\x40\x94\x5c", nullptr},               // "kinou", ending in 0x5C
      {"\x83\x7c\x81\x5b\x83\x67", nullptr},       // "po-to", a 0x7C second byte
      {"sub\\dir", &kBadCharacters},
      {"..\\evil", &kBadCharacters},
      {"a/b", &kBadCharacters},
      {"a:b", &kBadCharacters},
      {"a*b", &kBadCharacters},
      {"a?b", &kBadCharacters},
      {"a<b", &kBadCharacters},
      {"a>b", &kBadCharacters},
      {"a|b", &kBadCharacters},
      {"a\"b", &kBadCharacters},
      {"drive ", &kBadCharacters},  // as cmd's "echo drive | hwsdup" gives it
      {"drive.", &kBadCharacters},
      {"CON", &kBadCharacters},
      {"nul", &kBadCharacters},
      {"Com1", &kBadCharacters},
      {"lpt9.txt", &kBadCharacters},
      {"aux.tar.gz", &kBadCharacters},
      {"Motor", &kNameInUse},
      {"SENSOR", &kNameInUse},
      {kHyouji, &kNameInUse},
      {"ab", &kRefuseShortName},
      // Control bytes, a zero byte too (it once cut the name to "dri").
      {std::string("dri\0ve", 6), &kBadCharacters},
      {"dri\tve", &kBadCharacters},
      {"drive\x1a", &kBadCharacters},  // a character code page 932 lacks, as typed
      {"dri\x1fve", &kBadCharacters},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hexBytes(c.name));
    RealisticWorkspace ws;
    RunOutcome outcome = ws.run(ws.workspacePath() + "\r\n1\r\n" + c.name + "\r\n", ws.work.path());
    EXPECT_EQ(kExitDone, outcome.exitCode);
    if (!c.message) {
      EXPECT_TRUE(endsWith(outcome.output, line(kFinished))) << outcome.output;
      EXPECT_TRUE(readsBackWithNewProject(ws.data("ws01.hws"), ws.read("ws01.hws"),
                                          newRow(ws, c.name)));
      EXPECT_TRUE(testing_support::pathExists(ws.folder() + c.name + kSeparator + "motor.hwp"));
      continue;
    }
    EXPECT_BYTES(line(kTitle) + kAskWorkspace + listed() + kAskSourceNumber + kAskNewName +
                     line(*c.message),
                 outcome.output);
    EXPECT_EQ(std::vector<std::uint32_t>{2000}, outcome.sleeps);
    expectNothingWritten(ws, ws.work.path());
  }
}

}  // namespace
}  // namespace hwsdup
