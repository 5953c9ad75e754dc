// The checks made once the new name is accepted: a duplication that could
// not end well is stopped before anything is written, with the path that
// would have failed and the message of the phase it belongs to.
#include "app/duplication_checks.h"

#include <gtest/gtest.h>

#include "app/phase_failure.h"
#include "app/run_sequence.h"
#include "platform/platform.h"
#include "tests/support/small_workspace.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::endsWith;
using testing_support::line;
using testing_support::RunOutcome;
using testing_support::SmallWorkspace;

// Paths that Windows' ANSI calls cannot take, 260 characters long: the new
// folder, a file the copy would make in it, and the backup draft beside a
// long workspace path. A new folder longer still, whose lookup the system
// itself refuses (natively: a name of more than 255 bytes), gets the same
// reason.
TEST(DuplicationChecks, APathOverTheLimitStopsTheRunBeforeAnythingIsWritten) {
  enum class TooLong { NewFolder, CopiedFile, BackupDraft };
  struct Case {
    const char* what;
    TooLong path;
    const ByteString* message;
    std::size_t length;
  } cases[] = {
      {"the new folder", TooLong::NewFolder, &kCopyFailed, 260},
      {"the new folder, 261 characters", TooLong::NewFolder, &kCopyFailed, 261},
      {"the new folder, 300 characters", TooLong::NewFolder, &kCopyFailed, 300},
      {"a copied file (motor.hwp) in the new folder", TooLong::CopiedFile, &kCopyFailed, 260},
      {"the backup draft", TooLong::BackupDraft, &kWorkspaceFailed, 260},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallWorkspace ws;
    // The scratch folder's path is ASCII: its bytes are its characters.
    const std::size_t folderLength = ws.folder.path().size();
    std::string workspace = ws.workspacePath(), newName, tooLong;
    switch (c.path) {
      case TooLong::NewFolder:
        newName = std::string(c.length - folderLength, 'n');
        tooLong = ws.folder.file(newName);
        break;
      case TooLong::CopiedFile:
        // The folder fits; the folder, a separator and "motor.hwp" do not.
        newName = std::string(260 - folderLength - 10, 'n');
        tooLong = ws.folder.file(newName) + testing_support::kSeparator + "motor.hwp";
        break;
      case TooLong::BackupDraft: {
        // The workspace path fits, and so does its ".bak"; ".bak.new" does not.
        const std::string name = std::string(252 - folderLength - 4, 'w') + ".hws";
        ws.folder.write(name, ws.originalWorkspace);
        workspace = ws.folder.file(name);
        newName = "drive";
        tooLong = workspace + ".bak.new";
        ASSERT_EQ(256u, (workspace + ".bak").size());
        break;
      }
    }
    ASSERT_EQ(c.length, tooLong.size());
    const std::string before = ws.folder.read("ws01.hws");
    RunOutcome outcome = testing_support::runDialogueWith(
        workspace + "\r\n1\r\n" + newName + "\r\n", ws.work.path());
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    EXPECT_TRUE(endsWith(outcome.output,
                         tooLong + "\r\n" + pathTooLongReason("259") + "\r\n" + *c.message + "\r\n"))
        << outcome.output;
    EXPECT_EQ(std::string::npos, outcome.output.find(kHeaderCopy));
    // Listed, as a name too long to look up cannot be asked for.
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(nativeSystemCalls().listFolder(ws.folder.path().c_str(), &entries));
    for (const FolderEntry& entry : entries)
      EXPECT_TRUE(!entry.isFolder || entry.name == "motor" || entry.name == "sensor" ||
                  entry.name == "comm")
          << entry.name;
    EXPECT_FALSE(ws.work.exists("copy.bat"));
    EXPECT_BYTES(before, ws.folder.read("ws01.hws"));
  }
}

// The limit counts characters, as Windows does: the run makes a path of 259
// characters and refuses one of 260, in an ASCII folder and in a deep
// Japanese one whose paths are far longer in bytes. Each Japanese folder is
// 40 characters, 80 bytes, of "hyouji" (0x95 0x5C 0x8E 0xA6: a 0x5C second
// byte). The longest path of the run is the copied "motor_ctrl.c", and the
// new folder stays within the 248 characters Windows allows a folder.
TEST(DuplicationChecks, APathOf259CharactersIsMadeAndOneOf260IsRefused) {
  std::string japaneseFolder;
  for (int i = 0; i < 20; ++i) japaneseFolder += "\x95\x5c\x8e\xa6";
  const char separator = testing_support::kSeparator;
  for (int japaneseLevels : {0, 4}) {
    for (std::size_t length : {259u, 260u}) {
      SCOPED_TRACE(std::to_string(japaneseLevels) + " Japanese folders, " +
                   std::to_string(length) + " characters");
      testing_support::ScratchFolder root, work;
      std::string sub;
      std::size_t characters = root.path().size();  // ASCII
      for (int level = 0; level < japaneseLevels; ++level) {
        sub += japaneseFolder + separator;
        characters += 41;
      }
      if (!sub.empty()) root.makeFolder(sub.substr(0, sub.size() - 1));
      const std::string folder = root.file(sub), motor = folder + "motor";
      root.makeFolder(sub + "motor");
      const std::string source = "void motor_ctrl(void) {}\n";
      testing_support::writeFileBytes(motor + separator + "motor_ctrl.c", source);
      testing_support::writeFileBytes(
          motor + separator + "motor.hwp",
          "[PROJECT_NAME]\r\n\"motor\"\r\n[FILES]\r\n\"" + motor + separator + "motor_ctrl.c\"\r\n");
      const std::string workspace = "[PROJECTS]\r\n\"motor\" \"" + motor + "\" \"" + motor + separator +
                                    "motor.hwp\" 0 \r\n[INFORMATION]\r\n";
      testing_support::writeFileBytes(folder + "ws01.hws", workspace);

      ASSERT_LT(characters + 3 + 13, length);
      const std::string newName(length - characters - 13, 'n');
      const std::string copied = folder + newName + separator + "motor_ctrl.c";
      if (japaneseLevels > 0) {
        ASSERT_GT(copied.size(), 400u);  // bytes
      }
      RunOutcome outcome = testing_support::runDialogueWith(
          folder + "ws01.hws\r\n1\r\n" + newName + "\r\n", work.path());
      if (length == 259) {
        EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
        EXPECT_TRUE(endsWith(outcome.output, kFinished + "\r\n")) << outcome.output;
        EXPECT_BYTES(source, testing_support::readFileBytes(copied));
        EXPECT_TRUE(testing_support::pathExists(folder + newName + separator + "motor.hwp"));
        continue;
      }
      EXPECT_EQ(kExitFailed, outcome.exitCode);
      EXPECT_TRUE(endsWith(outcome.output, copied + "\r\n" + kReasonTooLongHead + "259" +
                                               kReasonTooLongTail + "\r\n" + kCopyFailed + "\r\n"))
          << outcome.output;
      EXPECT_FALSE(testing_support::pathExists(folder + newName));
      EXPECT_BYTES(workspace, testing_support::readFileBytes(folder + "ws01.hws"));
    }
  }
}

}  // namespace
}  // namespace hwsdup

namespace hwsdup {
namespace {

// A new folder named like a working file would stand in its way.
TEST(DuplicationChecks, ANameThatTakesAWorkingFilesPlaceIsTaken) {
  for (const char* name : {"tmp.txt", "TMP.TXT", "ws01.hws.bak", "ws01.hws.bak.new", "copy.bat"}) {
    SCOPED_TRACE(name);
    SmallWorkspace ws;
    // Started from the workspace folder, so that copy.bat would go there too.
    RunOutcome outcome = testing_support::runDialogueWith(
        ws.workspaceAnswer() + "1\r\n" + name + "\r\n", ws.folder.path());
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_TRUE(endsWith(outcome.output, kNameInUse + "\r\n")) << outcome.output;
    EXPECT_FALSE(ws.folder.exists(name));
    EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  }
}

// Started from inside the source folder, the batch file lies among the
// files the copy takes; the copy keeps none of it.
// A project at a drive's root names its files as every path of the drive
// starts, so no reference could be told from the others: it is refused
// before anything is written, with its reason.
TEST(DuplicationChecks, AProjectAtADrivesRootIsRefused) {
  SmallWorkspace ws;
  std::string workspace = ws.originalWorkspace;
  const std::string row = "\"root\" \"T:\\\" \"T:\\root.hwp\" 1 \r\n";
  workspace.insert(workspace.find("[INFORMATION]"), row);
  ws.folder.write("ws01.hws", workspace);
  RunOutcome outcome = ws.run(ws.workspaceAnswer() + "4\r\ndrive\r\n");
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_TRUE(testing_support::endsWith(
      outcome.output, line("T:\\") + line(kReasonProjectAtRoot) + line(kProjectFileFailed)))
      << outcome.output;
  EXPECT_FALSE(ws.folder.exists("drive"));
  EXPECT_BYTES(workspace, ws.folder.read("ws01.hws"));
}

TEST(DuplicationChecks, StartedFromTheSourceFolderTheCopyHoldsNoBatchFile) {
  SmallWorkspace ws;
  const std::string source = ws.folder.file("motor");
  RunOutcome outcome =
      testing_support::runDialogueWith(ws.workspaceAnswer() + "1\r\ndrive\r\n", source);
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_BYTES(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
  EXPECT_FALSE(ws.folder.exists(SmallWorkspace::inFolder("drive", "copy.bat")));
  EXPECT_FALSE(ws.folder.exists(SmallWorkspace::inFolder("motor", "copy.bat")));
}

}  // namespace
}  // namespace hwsdup

namespace hwsdup {
namespace {

// What the live table does besides the case, for one run.
std::uint64_t freeBytes = 0;
std::uint32_t allocationUnit = 1;
int heldLooksLeft = 0;
bool freeSpaceIs(const char*, std::uint64_t* bytes, std::uint32_t* unit) {
  *bytes = freeBytes;
  *unit = allocationUnit;
  return true;
}
// Another run reads the workspace just then, for the first few looks.
Replaceable heldForAMoment(const char* path) {
  if (heldLooksLeft > 0) {
    --heldLooksLeft;
    return Replaceable::Held;
  }
  return nativeSystemCalls().canReplace(path);
}

// Found before anything is written, each with the path, the tool's reason
// and the step's message: a workspace another program holds open sharing
// only reading (an editor), which the final replacement would fail on,
// waited for for 5 s as another run's read is; a volume without room for
// the new folder, the copy, the new project file, the backup and the new
// workspace, each file in whole allocation units. A moment's hold and room
// enough to the byte let the run go on.
TEST(DuplicationChecks, AHeldWorkspaceOrAFullDiskIsFoundBeforeAnythingIsWritten) {
  enum class Setting { Held, HeldForAMoment, NoRoom, NoRoomInWholeUnits, RoomToTheByte };
  for (Setting setting : {Setting::Held, Setting::HeldForAMoment, Setting::NoRoom,
                          Setting::NoRoomInWholeUnits, Setting::RoomToTheByte}) {
    SCOPED_TRACE(static_cast<int>(setting));
    SmallWorkspace ws;
    const std::string to = ws.folder.file("drive");
    const std::uint64_t newLine =
        ("\"drive\" \"" + to + "\" \"" + to + testing_support::kSeparator + "motor.hwp\" 0 \r\n").size();
    // In bytes: the folder, motor's two files, its new project file, the
    // backup and the new workspace.
    const std::uint64_t needed = 1 + 2 * ws.projectFileOf("motor").size() +
                                 std::string("int main(void) { return 0; }\n").size() +
                                 2 * ws.originalWorkspace.size() + newLine;
    freeBytes = setting == Setting::NoRoom ? needed - 1 : needed;
    // Six files and the folder, each in a unit of its own.
    allocationUnit = setting == Setting::NoRoomInWholeUnits ? 4096 : 1;
    heldLooksLeft = setting == Setting::HeldForAMoment ? 3 : 0;
    SysHandle editor = kInvalidHandle;
    if (setting == Setting::Held)
      editor = nativeSystemCalls().createFile(ws.workspacePath().c_str(), kGenericRead,
                                              kOpenExisting);
    RunOutcome outcome = testing_support::runDialogueWith(
        ws.workspaceAnswer() + "1\r\ndrive\r\n", ws.work.path(), [] {
          sys().freeSpace = freeSpaceIs;
          sys().canReplace = heldForAMoment;
        });
    if (editor != kInvalidHandle) nativeSystemCalls().closeHandle(editor);
    const std::string asked = line(kTitle) + kAskWorkspace +
                              "1 : motor\r\n2 : sensor\r\n3 : comm\r\n" + kAskSourceNumber +
                              kAskNewName;
    switch (setting) {
      case Setting::Held: {
        EXPECT_BYTES(asked + line(ws.workspacePath()) + line(kReasonHeld) +
                         line(kWorkspaceFailed),
                     outcome.output);
        // Fifty looks 100 ms apart, then the closing pause.
        std::vector<std::uint32_t> waited(51, 100);
        waited.back() = 3000;
        EXPECT_EQ(waited, outcome.sleeps);
        break;
      }
      case Setting::NoRoom:
        EXPECT_BYTES(asked + line(ws.folder.path()) + line(noRoomReason(needed, needed - 1)) +
                         line(kCopyFailed),
                     outcome.output);
        break;
      case Setting::NoRoomInWholeUnits:
        EXPECT_BYTES(asked + line(ws.folder.path()) + line(noRoomReason(6 * 4096, needed)) +
                         line(kCopyFailed),
                     outcome.output);
        break;
      case Setting::HeldForAMoment:
        EXPECT_EQ((std::vector<std::uint32_t>{100, 100, 100}),
                  std::vector<std::uint32_t>(outcome.sleeps.begin(),
                                             outcome.sleeps.begin() + 3));
        [[fallthrough]];
      case Setting::RoomToTheByte:
        EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
        EXPECT_BYTES(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
        continue;
    }
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    EXPECT_FALSE(ws.folder.exists("drive"));
    EXPECT_FALSE(ws.folder.exists("ws01.hws.bak"));
    EXPECT_FALSE(ws.work.exists("copy.bat"));
    EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  }
}


// A project file the rewrite cannot edit is refused before anything is
// written, with the tool's reason: UTF-16 text (either byte order mark),
// which the line-by-line rewrite would break at each 0x0A byte, and a name
// that is no "stem.hwp", whose new project file could not be named. The
// extension in another letter case is a project file.
TEST(DuplicationChecks, AProjectFileTheToolCannotEditIsRefused) {
  const struct {
    const char* fileName;
    std::string content;
    const ByteString* reason;  // null: the run goes on
  } cases[] = {
      {"motor.hwp", std::string("\xff\xfe\"\0m\0\r\0\n\0", 10), &kReasonUtf16},
      {"motor.hwp", std::string("\xfe\xff\0\"\0m\0\r\0\n", 10), &kReasonUtf16},
      {"comm.txt", "\"motor\"\r\n", &kReasonNotProjectFileName},
      {"a.hw", "\"motor\"\r\n", &kReasonNotProjectFileName},
      {".hwp", "\"motor\"\r\n", &kReasonNotProjectFileName},
      {"motor.hwpx", "\"motor\"\r\n", &kReasonNotProjectFileName},
      {"MOTOR.HWP", "\"motor\"\r\n", nullptr},
      {"m.Hwp", "\xfe\"motor\"\r\n", nullptr},
      {"motor.hwp", "\xff", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName + testing_support::hexBytes(c.content));
    SmallWorkspace ws;
    const std::string listed = ws.folder.file(SmallWorkspace::inFolder("motor", "motor.hwp"));
    const std::string path = ws.folder.file(SmallWorkspace::inFolder("motor", c.fileName));
    // The listed project file gives way to this one: a folder holds one
    // of "motor.hwp" and "MOTOR.HWP" on Windows.
    ASSERT_TRUE(nativeSystemCalls().deleteFile(listed.c_str()));
    ws.folder.write(SmallWorkspace::inFolder("motor", c.fileName), c.content);
    std::string workspace = ws.originalWorkspace;
    workspace.replace(workspace.find(listed), listed.size(), path);
    ws.folder.write("ws01.hws", workspace);
    RunOutcome outcome = ws.run(ws.workspaceAnswer() + "1\r\ndrive\r\n");
    if (!c.reason) {
      EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
      continue;
    }
    const std::string asked = line(kTitle) + kAskWorkspace +
                              "1 : motor\r\n2 : sensor\r\n3 : comm\r\n" + kAskSourceNumber +
                              kAskNewName;
    EXPECT_BYTES(asked + line(path) + line(*c.reason) + line(kProjectFileFailed), outcome.output);
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    EXPECT_FALSE(ws.folder.exists("drive"));
    EXPECT_FALSE(ws.work.exists("copy.bat"));
    EXPECT_BYTES(workspace, ws.folder.read("ws01.hws"));
  }
}

// The new project file is counted at its size after the edit: a long new
// name makes the quoted name and each folder reference grow. Room to the
// byte for that lets the run go on; a byte less is found before writing.
TEST(DuplicationChecks, TheNewProjectFileIsCountedAsTheEditMakesIt) {
  const std::string newName = "drive_with_a_much_longer_name_than_motor";
  for (bool roomEnough : {false, true}) {
    SCOPED_TRACE(roomEnough);
    SmallWorkspace ws;
    const std::string to = ws.folder.file(newName);
    const std::uint64_t newLine =
        ("\"" + newName + "\" \"" + to + "\" \"" + to + testing_support::kSeparator +
         "motor.hwp\" 0 \r\n").size();
    ASSERT_LT(ws.projectFileOf("motor").size() + 40, ws.copiedProjectFile(newName).size());
    const std::uint64_t needed = 1 + ws.projectFileOf("motor").size() +
                                 std::string("int main(void) { return 0; }\n").size() +
                                 ws.copiedProjectFile(newName).size() +
                                 2 * ws.originalWorkspace.size() + newLine;
    freeBytes = roomEnough ? needed : needed - 1;
    allocationUnit = 1;
    heldLooksLeft = 0;
    RunOutcome outcome = testing_support::runDialogueWith(
        ws.workspaceAnswer() + "1\r\n" + newName + "\r\n", ws.work.path(),
        [] { sys().freeSpace = freeSpaceIs; });
    if (roomEnough) {
      EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
      EXPECT_BYTES(ws.copiedProjectFile(newName),
                   ws.folder.read(SmallWorkspace::inFolder(newName, "motor.hwp")));
      continue;
    }
    EXPECT_TRUE(endsWith(outcome.output, line(ws.folder.path()) +
                                             line(noRoomReason(needed, needed - 1)) +
                                             line(kCopyFailed)))
        << outcome.output;
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    EXPECT_FALSE(ws.folder.exists(newName));
  }
}

// The backup is replaced in one step too: a program that holds the backup
// of an earlier run is named before anything is written, with the tool's
// reason, after the 5 s another run's read is given.
TEST(DuplicationChecks, AHeldBackupIsFoundBeforeAnythingIsWritten) {
  SmallWorkspace ws;
  ws.folder.write("ws01.hws.bak", ws.originalWorkspace);
  const std::string backup = ws.folder.file("ws01.hws.bak");
  SysHandle viewer =
      nativeSystemCalls().createFile(backup.c_str(), kGenericRead, kOpenExisting);
  ASSERT_NE(kInvalidHandle, viewer);
  RunOutcome outcome = ws.run(ws.workspaceAnswer() + "1\r\ndrive\r\n");
  nativeSystemCalls().closeHandle(viewer);
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + "1 : motor\r\n2 : sensor\r\n3 : comm\r\n" +
                   kAskSourceNumber + kAskNewName + line(backup) + line(kReasonHeld) +
                   line(kWorkspaceFailed),
               outcome.output);
  std::vector<std::uint32_t> waited(51, 100);
  waited.back() = 3000;
  EXPECT_EQ(waited, outcome.sleeps);
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_FALSE(ws.folder.exists("drive"));
  EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws.bak"));
}

}  // namespace
}  // namespace hwsdup
