// A whole duplication with the power lost at every point of it. Whatever
// point, the workspace holds its old or its complete new bytes; when it
// lists the copy, the copy's files and the backup are complete on the
// medium; the older backup is never left partial; the source project is
// never touched.
#include <gtest/gtest.h>

#include "app/run_sequence.h"
#include "tests/support/crash_states.h"
#include "tests/support/small_workspace.h"

namespace hwsdup {
namespace {

using testing_support::DiskState;
using testing_support::hexBytes;
using testing_support::SmallWorkspace;

std::string fileIn(const DiskState& state, const std::string& path) {
  auto found = state.files.find(path);
  return found == state.files.end() ? "(missing)" : found->second;
}

TEST(PowerLoss, EveryCrashStateOfAWholeRunIsOldOrCompleteNew) {
  SmallWorkspace ws;
  const std::string olderBackup = "an older backup\r\n";
  ws.folder.write("ws01.hws.bak", olderBackup);
  const DiskState before = testing_support::readDiskState(ws.folder.path());
  const std::string root = ws.folder.path(), work = ws.work.path();

  testing_support::RunOutcome outcome = testing_support::runDialogueWith(
      ws.workspaceAnswer() + "1\r\ndrive\r\n", work,
      [&] { testing_support::startRecording(root, work); });
  ASSERT_EQ(kExitDone, outcome.exitCode) << outcome.output;

  const std::vector<DiskState> states = testing_support::crashStates(before);
  ASSERT_GT(testing_support::recordedOperations(), 5u);
  std::cout << "power loss: " << states.size() << " crash states checked\n";
  RecordProperty("crash_states", static_cast<int>(states.size()));
  const std::string newWorkspace = ws.workspaceWithCopy("drive");
  int registered = 0;
  for (std::size_t k = 0; k < states.size(); ++k) {
    SCOPED_TRACE("power lost after operation " + std::to_string(k));
    const DiskState& state = states[k];
    const std::string workspace = fileIn(state, "ws01.hws");
    ASSERT_TRUE(workspace == ws.originalWorkspace || workspace == newWorkspace)
        << hexBytes(workspace);
    const std::string backup = fileIn(state, "ws01.hws.bak");
    EXPECT_TRUE(backup == olderBackup || backup == ws.originalWorkspace) << hexBytes(backup);
    if (workspace == newWorkspace) {
      ++registered;
      EXPECT_EQ(ws.originalWorkspace, backup);
      EXPECT_EQ(ws.copiedProjectFile("drive"), fileIn(state, "drive/motor.hwp"));
      EXPECT_EQ(fileIn(before, "motor/main.c"), fileIn(state, "drive/main.c"));
    }
    for (const char* name : {"motor/motor.hwp", "motor/main.c", "sensor/sensor.hwp"})
      EXPECT_EQ(fileIn(before, name), fileIn(state, name)) << name;
  }
  EXPECT_GT(registered, 0);
}

}  // namespace
}  // namespace hwsdup
