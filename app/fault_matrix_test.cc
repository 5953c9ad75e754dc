// A whole duplication with each system call failing in turn. Whatever
// fails, nothing is lost: the workspace holds its old bytes or its complete
// new bytes, a registered copy is complete, no working file is left behind,
// the source project is untouched, and the outcome says which it was.
#include <gtest/gtest.h>

#include "app/run_sequence.h"
#include "tests/support/fault_injection.h"
#include "tests/support/small_workspace.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::countedCalls;
using testing_support::endsWith;
using testing_support::failedCall;
using testing_support::failedHandle;
using testing_support::injectFault;
using testing_support::RunOutcome;
using testing_support::SmallWorkspace;

const std::string kAnswers = "1\r\ndrive\r\n";

bool endsWithFailure(const std::string& output) {
  for (const ByteString* message : {&kCopyFailed, &kProjectFileFailed, &kWorkspaceFailed,
                                    &kWorkspaceReadFailed, &kInputEnded})
    if (endsWith(output, *message + "\r\n")) return true;
  return false;
}

// Checks one run. When the failing call was a write to the console, the
// text it carried is missing and only the exit code and the files tell.
void checkNothingLost(const SmallWorkspace& ws, const RunOutcome& outcome, long k) {
  SCOPED_TRACE("call " + std::to_string(k) + " (" + failedCall() + ") failing");
  const std::string after = ws.folder.read("ws01.hws");
  const bool registered = after == ws.workspaceWithCopy("drive");
  EXPECT_TRUE(registered || after == ws.originalWorkspace)
      << testing_support::hexBytes(after);
  if (registered) {
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_EQ(ws.copiedProjectFile("drive"),
              ws.folder.read(SmallWorkspace::inFolder("drive", "motor.hwp")));
    EXPECT_EQ("int main(void) { return 0; }\n",
              ws.folder.read(SmallWorkspace::inFolder("drive", "main.c")));
    EXPECT_EQ(ws.originalWorkspace, ws.folder.read("ws01.hws.bak"));
  } else {
    EXPECT_EQ(kExitFailed, outcome.exitCode);
  }
  const bool consoleLost =
      failedCall() == "getStdHandle" ||
      (failedCall() == "writeConsole" && testing_support::isFakeConsoleHandle(failedHandle()));
  if (!consoleLost) {
    if (registered)
      EXPECT_TRUE(endsWith(outcome.output, kFinished + "\r\n")) << outcome.output;
    else
      EXPECT_TRUE(endsWithFailure(outcome.output)) << outcome.output;
  }
  EXPECT_FALSE(ws.work.exists("copy.bat"));
  EXPECT_FALSE(ws.folder.exists("tmp.txt"));
  for (const char* name : {"motor", "sensor", "comm"}) {
    EXPECT_EQ(ws.projectFileOf(name),
              ws.folder.read(SmallWorkspace::inFolder(name, std::string(name) + ".hwp")));
    EXPECT_EQ("int main(void) { return 0; }\n",
              ws.folder.read(SmallWorkspace::inFolder(name, "main.c")));
  }
}

TEST(FaultMatrix, EachCallFailingInTurnLosesNothing) {
  long total = 0;
  {
    SmallWorkspace ws;
    RunOutcome clean = testing_support::runDialogueWith(
        ws.workspaceAnswer() + kAnswers, ws.work.path(), [] { injectFault(0); });
    total = countedCalls();
    ASSERT_EQ(kExitDone, clean.exitCode);
    ASSERT_EQ(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
  }
  ASSERT_GT(total, 20);
  RecordProperty("calls", static_cast<int>(total));
  std::cout << "fault matrix: " << total << " calls, " << total << " failing runs\n";
  for (long k = 1; k <= total; ++k) {
    SmallWorkspace ws;
    RunOutcome outcome = testing_support::runDialogueWith(
        ws.workspaceAnswer() + kAnswers, ws.work.path(), [k] { injectFault(k); });
    checkNothingLost(ws, outcome, k);
  }
}

}  // namespace
}  // namespace hwsdup
