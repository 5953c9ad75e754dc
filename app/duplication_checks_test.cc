// The checks made once the new name is accepted: a duplication that could
// not end well is stopped before anything is written, with the path that
// would have failed and the message of the phase it belongs to.
#include "app/duplication_checks.h"

#include <gtest/gtest.h>

#include "app/phase_failure.h"
#include "app/run_sequence.h"
#include "tests/support/small_workspace.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::endsWith;
using testing_support::RunOutcome;
using testing_support::SmallWorkspace;

// Paths that Windows' ANSI calls cannot take: the new folder, a file the
// copy would make in it, and the backup draft beside a long workspace path.
TEST(DuplicationChecks, APathOverTheLimitStopsTheRunBeforeAnythingIsWritten) {
  enum class TooLong { NewFolder, CopiedFile, BackupDraft };
  struct Case {
    const char* what;
    TooLong path;
    const ByteString* message;
  } cases[] = {
      {"the new folder", TooLong::NewFolder, &kCopyFailed},
      {"a copied file (motor.hwp) in the new folder", TooLong::CopiedFile, &kCopyFailed},
      {"the backup draft", TooLong::BackupDraft, &kWorkspaceFailed},
  };
  const std::size_t limit = kLongestPath;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallWorkspace ws;
    const std::size_t folderLength = ws.folder.path().size();
    std::string workspace = ws.workspacePath(), newName, tooLong;
    switch (c.path) {
      case TooLong::NewFolder:
        newName = std::string(limit + 1 - folderLength, 'n');
        tooLong = ws.folder.file(newName);
        break;
      case TooLong::CopiedFile:
        // The folder fits; the folder, a separator and "motor.hwp" do not.
        newName = std::string(limit + 1 - folderLength - 10, 'n');
        tooLong = ws.folder.file(newName) + testing_support::kSeparator + "motor.hwp";
        break;
      case TooLong::BackupDraft: {
        // The workspace path fits, and so does its ".bak"; ".bak.new" does not.
        const std::string name = std::string(limit - 4 - folderLength - 4, 'w') + ".hws";
        ws.folder.write(name, ws.originalWorkspace);
        workspace = ws.folder.file(name);
        newName = "drive";
        tooLong = workspace + ".bak.new";
        ASSERT_LE((workspace + ".bak").size(), limit);
        break;
      }
    }
    ASSERT_GT(tooLong.size(), limit);
    const std::string before = ws.folder.read("ws01.hws");
    RunOutcome outcome = testing_support::runDialogueWith(
        workspace + "\r\n1\r\n" + newName + "\r\n", ws.work.path());
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    EXPECT_TRUE(endsWith(outcome.output,
                         tooLong + "\r\n" + pathTooLongReason("259") + "\r\n" + *c.message + "\r\n"))
        << outcome.output;
    EXPECT_EQ(std::string::npos, outcome.output.find(kHeaderCopy));
    EXPECT_FALSE(ws.folder.exists(newName));
    EXPECT_FALSE(ws.work.exists("copy.bat"));
    EXPECT_BYTES(before, ws.folder.read("ws01.hws"));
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
