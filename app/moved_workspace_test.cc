#include "app/moved_workspace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::line;
using testing_support::RunOutcome;
using testing_support::runDialogueWith;
using testing_support::ScratchFolder;

TEST(PlaceUnder, TakesPathsInTheFolderAsWindowsComparesThem) {
  struct Case {
    const char* path;
    const char* moved;  // nullptr: not in C:\WS\ws01
  };
  const Case cases[] = {
      {"C:\\WS\\ws01\\motor", "D:\\git\\ws01\\motor"},
      {"c:/ws/WS01/motor/motor.hwp", "D:\\git\\ws01/motor/motor.hwp"},
      {"C:\\WS\\ws01", "D:\\git\\ws01"},
      {"C:\\WS\\ws01_lib\\motor", nullptr},
      {"C:\\WS\\ws0", nullptr},
      {"D:\\git\\ws01\\motor", nullptr},
  };
  for (const Case& c : cases) {
    ByteString moved;
    EXPECT_EQ(c.moved != nullptr, placeUnder(c.path, "C:\\WS\\ws01", "D:\\git\\ws01", &moved))
        << c.path;
    if (c.moved) {
      EXPECT_EQ(c.moved, moved) << c.path;
    }
  }
}

std::vector<std::string> givenArguments;

// A workspace in `now` whose details line records `recorded`, and whose
// row names motor where the workspace was made.
class MovedWorkspaceTest : public ::testing::Test {
 protected:
  static std::string in(const std::string& folder, const std::string& rest) {
    return folder + kSeparator + rest;
  }
  std::string nowFolder() const { return now.path().substr(0, now.path().size() - 1); }
  std::string oldFolder() const { return old.path().substr(0, old.path().size() - 1); }

  void layOut(const std::string& recorded, const std::string& rowFolder) {
    now.makeFolder("motor");
    now.write(in("motor", "main.c"), "int now;\r\n");
    now.write(in("motor", "motor.hwp"), projectFile(in(rowFolder, "motor"), in(nowFolder(), "motor")));
    workspaceBefore = "[WORKSPACE_DETAILS]\r\n\"ws01\" \"" + recorded + "\" \"" +
                      in(recorded, "ws01.hws") + "\" \"board\"\r\n[PROJECTS]\r\n" + row(rowFolder) +
                      "[INFORMATION]\r\n";
    now.write("ws01.hws", workspaceBefore);
  }
  // An old copy of the tree where the workspace was made, with another
  // main.c and project file.
  void layOutOldTree() {
    old.makeFolder("motor");
    old.write(in("motor", "main.c"), "int old;\r\n");
    old.write(in("motor", "motor.hwp"), "\"motor\"\r\n\"old\"\r\n");
  }
  // The project file names its folder where it was made and where it is.
  static std::string projectFile(const std::string& recorded, const std::string& current) {
    return "\"motor\"\r\n\"" + in(recorded, "main.c") + "\" \"" + in(current, "inc") + "\"\r\n";
  }
  std::string row(const std::string& folder) const {
    return "\"motor\" \"" + in(folder, "motor") + "\" \"" + in(folder, in("motor", "motor.hwp")) +
           "\" 4\r\n";
  }
  RunOutcome run(std::vector<std::string> arguments) {
    givenArguments = std::move(arguments);
    return runDialogueWith("", work.path(), [] {
      sys().commandLineArguments = [](std::vector<std::string>* out) {
        *out = givenArguments;
        return true;
      };
    });
  }
  std::string upToConfirmation() const {
    return line(kTitle) + kAskWorkspace + line(now.file("ws01.hws")) + "1 : motor\r\n" +
           kAskSourceNumber + "1\r\n" + kAskNewName + "drive\r\n" + "motor" + kCopyJoin +
           "drive" + line(kCopySuffix);
  }
  std::string movedLine() const {
    return line(oldFolder() + kMovedWorkspaceJoin + nowFolder() + kMovedWorkspaceSuffix);
  }
  // The workspace after drive was registered: the new row names the new
  // folder where it is, and ends with the source row's value.
  std::string workspaceAfter() const {
    const std::string drive = now.file("drive");
    return workspaceBefore.substr(0, workspaceBefore.find("[INFORMATION]")) + "\"drive\" \"" +
           drive + "\" \"" + in(drive, "motor.hwp") + "\" 4 \r\n[INFORMATION]\r\n";
  }

  ScratchFolder work, now, old;
  std::string workspaceBefore;
};

// Made in another folder, with or without an old tree still there: the
// source is read under the opened folder, and both forms of its folder in
// the project file become the new folder.
TEST_F(MovedWorkspaceTest, IsReadWhereItIs) {
  for (bool oldTreeStands : {false, true}) {
    SCOPED_TRACE(oldTreeStands ? "old tree stands" : "no old tree");
    if (oldTreeStands) layOutOldTree();
    layOut(oldFolder(), oldFolder());
    RunOutcome outcome = run({now.file("ws01.hws"), "1", "drive"});
    EXPECT_BYTES(upToConfirmation() + movedLine() + line(kHeaderCopy) + line(kHeaderProjectFile) +
                     line(kHeaderWorkspace) + line(kFinished),
                 outcome.output);
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_BYTES("int now;\r\n", now.read(in("drive", "main.c")));
    const std::string drive = now.file("drive");
    EXPECT_BYTES(projectFile(drive, drive).replace(1, 5, "drive"),
                 now.read(in("drive", "motor.hwp")));
    EXPECT_BYTES(workspaceAfter(), now.read("ws01.hws"));
    if (oldTreeStands) {
      EXPECT_FALSE(old.exists("drive"));
      EXPECT_BYTES("int old;\r\n", old.read(in("motor", "main.c")));
    }
    // The next case lays the tree out again.
    std::filesystem::remove_all(now.file("drive"));
    std::filesystem::remove(now.file("ws01.hws.bak"));
  }
}

// The preview says the same, on the line after the confirmation.
TEST_F(MovedWorkspaceTest, ThePreviewSaysSo) {
  layOut(oldFolder(), oldFolder());
  RunOutcome outcome = run({"--dry-run", now.file("ws01.hws"), "1", "drive"});
  EXPECT_EQ(kExitDone, outcome.exitCode);
  const std::string head = upToConfirmation() + movedLine() + kPreviewNewFolder;
  EXPECT_BYTES(head, outcome.output.substr(0, head.size()));
  EXPECT_BYTES(workspaceBefore, now.read("ws01.hws"));
  EXPECT_FALSE(now.exists("drive"));
}

// A file in a subfolder that the project file names where the workspace
// was made is a needed file where it is now: the run without /s says it
// left it out.
TEST_F(MovedWorkspaceTest, NeededFilesNamedWhereItWasMadeAreFound) {
  layOut(oldFolder(), oldFolder());
  now.makeFolder(in("motor", "src"));
  now.write(in("motor", in("src", "adc.c")), "int adc;\r\n");
  now.write(in("motor", "motor.hwp"),
            "\"motor\"\r\n\"" + in(in(oldFolder(), "motor"), in("src", "adc.c")) + "\"\r\n");
  RunOutcome outcome = run({now.file("ws01.hws"), "1", "drive"});
  EXPECT_EQ(kExitDone, outcome.exitCode);
  const std::string leftOut =
      line(kLeftOutFiles + "1" + kLeftOutFileCount) +
      line(now.file(in("motor", in("src", "adc.c")))) + line(kLeftOutHint) + line(kFinished);
  EXPECT_TRUE(testing_support::endsWith(outcome.output, leftOut)) << outcome.output;
}

// A details line that names the opened folder, with or without its trailing
// separator, is no move: no line says so.
TEST_F(MovedWorkspaceTest, ItsOwnFolderIsNoMove) {
  for (const std::string& recorded : {nowFolder(), now.path()}) {
    SCOPED_TRACE(recorded);
    layOut(recorded, nowFolder());
    RunOutcome outcome = run({now.file("ws01.hws"), "1", "drive"});
    EXPECT_BYTES(upToConfirmation() + line(kHeaderCopy) + line(kHeaderProjectFile) +
                     line(kHeaderWorkspace) + line(kFinished),
                 outcome.output);
    EXPECT_BYTES(workspaceAfter(), now.read("ws01.hws"));
    std::filesystem::remove_all(now.file("drive"));
    std::filesystem::remove(now.file("ws01.hws.bak"));
  }
}

}  // namespace
}  // namespace hwsdup
