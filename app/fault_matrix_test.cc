// A whole duplication with the system calls failing: each call failing
// once, each failing from then on, and each file write coming up short.
// Whatever fails, nothing is lost: the workspace holds its old bytes or its
// complete new bytes; a registered copy is complete; a run that failed has
// taken back what it made (the backup may have been refreshed) and names
// the path that failed; the source project is untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/run_sequence.h"
#include "tests/support/fault_injection.h"
#include "tests/support/small_workspace.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::countedCalls;
using testing_support::countedCallsByName;
using testing_support::endsWith;
using testing_support::FaultAction;
using testing_support::FaultPlan;
using testing_support::failedCall;
using testing_support::failedHandle;
using testing_support::failedPaths;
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

bool printedAsALine(const std::string& output, const std::string& path) {
  return output.find("\r\n" + path + "\r\n") != std::string::npos ||
         output.find(">?" + path + "\r\n") != std::string::npos;
}

std::string describe(const FaultPlan& plan) {
  const char* how = plan.action == FaultAction::ShortWrite ? "short"
                    : plan.persist                          ? "failing from then on"
                                                            : "failing";
  return (plan.callName.empty() ? "call " : plan.callName + " call ") +
         std::to_string(plan.failAt) + " (" + failedCall() + ") " + how;
}

// Checks one run against what it must have left.
void checkNothingLost(const SmallWorkspace& ws, const RunOutcome& outcome, const FaultPlan& plan) {
  // A failure names the plan, the call that failed and all the run printed.
  SCOPED_TRACE(describe(plan) + ", exit code " + std::to_string(outcome.exitCode) +
               ", the run's output:\n" + outcome.output);
  const std::string after = ws.folder.read("ws01.hws");
  const bool registered = after == ws.workspaceWithCopy("drive");
  EXPECT_TRUE(registered || after == ws.originalWorkspace) << testing_support::hexBytes(after);
  // A console that lost a write no longer tells; the files still do.
  const bool consoleLost = failedCall() == "getStdHandle" || failedCall() == "writeConsole";
  if (registered) {
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_EQ(ws.copiedProjectFile("drive"),
              ws.folder.read(SmallWorkspace::inFolder("drive", "motor.hwp")));
    EXPECT_EQ("int main(void) { return 0; }\n",
              ws.folder.read(SmallWorkspace::inFolder("drive", "main.c")));
    EXPECT_EQ(ws.originalWorkspace, ws.folder.read("ws01.hws.bak"));
    if (!consoleLost) {
      EXPECT_TRUE(endsWith(outcome.output, kFinished + "\r\n")) << outcome.output;
    }
  } else {
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    if (ws.folder.exists("ws01.hws.bak")) {
      EXPECT_EQ(ws.originalWorkspace, ws.folder.read("ws01.hws.bak"));
    }
    if (!consoleLost) {
      EXPECT_TRUE(endsWithFailure(outcome.output)) << outcome.output;
      // The path printed is one a failing call was working on.
      const std::vector<std::string>& paths = failedPaths();
      if (!paths.empty()) {
        EXPECT_TRUE(std::any_of(paths.begin(), paths.end(), [&](const std::string& path) {
          return printedAsALine(outcome.output, path);
        })) << describe(plan) << ": " << paths.front() << "\n" << outcome.output;
      }
    }
    // What the run made is gone, unless it says it could not remove it.
    for (const std::string& made : {ws.folder.file("drive"), ws.folder.file("tmp.txt"),
                                    ws.folder.file("ws01.hws.bak.new"), ws.work.file("copy.bat")})
      if (testing_support::pathExists(made)) {
        EXPECT_TRUE(!consoleLost && printedAsALine(outcome.output, made))
            << describe(plan) << ": " << made << " left";
      }
  }
  if (!plan.persist) {
    EXPECT_FALSE(ws.work.exists("copy.bat"));
    EXPECT_FALSE(ws.folder.exists("tmp.txt"));
  }
  for (const char* name : {"motor", "sensor", "comm"}) {
    EXPECT_EQ(ws.projectFileOf(name),
              ws.folder.read(SmallWorkspace::inFolder(name, std::string(name) + ".hwp")));
    EXPECT_EQ("int main(void) { return 0; }\n",
              ws.folder.read(SmallWorkspace::inFolder(name, "main.c")));
  }
}

// The copy a run started and could not wait for, when its wait was the
// call that failed. The run then pauses before it takes the new folder
// back, so that the copy has ended; the tests sleep no real pause, so that
// pause waits for the copy here. Otherwise a copy still running (slow
// under load) would make the new folder again after the run removed it.
SystemCalls faulted;
SysHandle unwaitedCopy = kInvalidHandle;

bool openAndKeepTheCopy(const char* file, const char* from, const char* to, SysHandle* process) {
  const bool opened = faulted.shellOpen(file, from, to, process);
  unwaitedCopy = opened ? *process : kInvalidHandle;
  return opened;
}

bool waitForTheCopy(SysHandle process, std::uint32_t* exitStatus) {
  const bool waited = faulted.waitForProcess(process, exitStatus);
  // A failure of the real call has released the handle too.
  if (waited || failedCall() != "waitForProcess") unwaitedCopy = kInvalidHandle;
  return waited;
}

void pauseUntilTheCopyEnds(std::uint32_t milliseconds) {
  faulted.sleep(milliseconds);
  if (unwaitedCopy == kInvalidHandle) return;
  std::uint32_t status = 0;
  nativeSystemCalls().waitForProcess(unwaitedCopy, &status);
  unwaitedCopy = kInvalidHandle;
}

RunOutcome runWith(const SmallWorkspace& ws, const FaultPlan& plan) {
  unwaitedCopy = kInvalidHandle;
  return testing_support::runDialogueWithFault(ws.workspaceAnswer() + kAnswers, ws.work.path(),
                                               plan, [] {
                                                 faulted = sys();
                                                 sys().shellOpen = openAndKeepTheCopy;
                                                 sys().waitForProcess = waitForTheCopy;
                                                 sys().sleep = pauseUntilTheCopyEnds;
                                               });
}

// The calls of a clean run, all of them and the file writes.
struct CleanRun {
  long calls = 0;
  long writes = 0;
  long consoleWrites = 0;
};

long callsOf(const char* entry) {
  auto counted = countedCallsByName().find(entry);
  return counted == countedCallsByName().end() ? 0 : counted->second;
}

CleanRun countCleanRun() {
  SmallWorkspace ws;
  RunOutcome clean = runWith(ws, FaultPlan());
  EXPECT_EQ(kExitDone, clean.exitCode);
  EXPECT_EQ(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
  CleanRun counted;
  counted.calls = countedCalls();
  counted.writes = callsOf("writeFile");
  counted.consoleWrites = callsOf("writeConsole");
  return counted;
}

TEST(FaultMatrix, EachCallFailingOnceOrFromThenOnLosesNothing) {
  const CleanRun clean = countCleanRun();
  ASSERT_GT(clean.calls, 20);
  RecordProperty("calls", static_cast<int>(clean.calls));
  for (bool persist : {false, true}) {
    for (long k = 1; k <= clean.calls; ++k) {
      FaultPlan plan;
      plan.failAt = k;
      plan.persist = persist;
      SmallWorkspace ws;
      checkNothingLost(ws, runWith(ws, plan), plan);
    }
  }
  std::cout << "fault matrix: " << clean.calls << " calls, " << 2 * clean.calls
            << " failing runs (once and from then on)\n";
}

TEST(FaultMatrix, EachWriteComingUpShortLosesNothing) {
  const CleanRun clean = countCleanRun();
  // The batch file, the new project file and the new workspace.
  ASSERT_GE(clean.writes, 3);
  // The title, the prompts, the list, the confirmation, the headers and
  // the last line.
  ASSERT_GE(clean.consoleWrites, 9);
  for (const char* entry : {"writeFile", "writeConsole"}) {
    const long writes = std::string(entry) == "writeFile" ? clean.writes : clean.consoleWrites;
    for (long k = 1; k <= writes; ++k) {
      FaultPlan plan;
      plan.callName = entry;
      plan.failAt = k;
      plan.action = FaultAction::ShortWrite;
      SmallWorkspace ws;
      checkNothingLost(ws, runWith(ws, plan), plan);
    }
  }
  std::cout << "fault matrix: " << clean.writes << " file writes and " << clean.consoleWrites
            << " console writes coming up short\n";
}

}  // namespace
}  // namespace hwsdup
