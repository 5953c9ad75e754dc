// A failure says what, where and why: whole in-process runs that fail as
// users see runs fail (a file the system refuses, a file another program
// holds, a full disk, a copy that did not bring every file or reported a
// failure, a working file in the way), each printing the path, one reason
// line and the step's message; and what is taken back when a step fails.
#include "app/phase_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/run_sequence.h"
#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/small_workspace.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::FaultPlan;
using testing_support::injectFault;
using testing_support::kSeparator;
using testing_support::line;
using testing_support::RunOutcome;
using testing_support::SmallWorkspace;

std::string systemText(std::uint32_t error) { return sys().systemErrorText(error); }

// What the calls of the live table do besides the plan, for one run.
SystemCalls before;
SmallWorkspace* current = nullptr;
SysHandle heldFile = kInvalidHandle;
std::uint32_t reportedExitStatus = 0;
std::string removedByTheCopy;

// Another program opens the workspace without sharing, just before the
// backup is copied.
bool copyWhileHeld(const char* from, const char* to, bool failIfExists) {
  if (heldFile == kInvalidHandle)
    heldFile = nativeSystemCalls().createFile(current->workspacePath().c_str(),
                                                   kGenericRead | kGenericWrite, kOpenExisting);
  return before.copyFile(from, to, failIfExists);
}

// The copy ends as planned here: with another exit status, or without one
// of its files.
bool waitForCopy(SysHandle process, std::uint32_t* exitStatus) {
  bool waited = before.waitForProcess(process, exitStatus);
  if (waited && reportedExitStatus != 0) *exitStatus = reportedExitStatus;
  if (!removedByTheCopy.empty()) nativeSystemCalls().deleteFile(removedByTheCopy.c_str());
  return waited;
}

class FailureReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = &ws;
    heldFile = kInvalidHandle;
    reportedExitStatus = 0;
    removedByTheCopy.clear();
  }
  void TearDown() override {
    if (heldFile != kInvalidHandle) nativeSystemCalls().closeHandle(heldFile);
    current = nullptr;
  }
  // Runs motor's duplication as "drive" with `plan` and `change` in place.
  RunOutcome runFailing(const FaultPlan& plan, void (*change)(SystemCalls&) = nullptr) {
    return testing_support::runDialogueWithFault(ws.workspaceAnswer() + "1\r\ndrive\r\n",
                                                 ws.work.path(), plan, [change] {
                                                   before = sys();
                                                   if (change) change(sys());
                                                 });
  }
  std::string upToTheCopy() {
    return line(kTitle) + kAskWorkspace + "1 : motor\r\n2 : sensor\r\n3 : comm\r\n" +
           kAskSourceNumber + kAskNewName + "motor" + kCopyJoin + "drive" + line(kCopySuffix) +
           line(kHeaderCopy);
  }
  std::string drive(const std::string& name) {
    return ws.folder.file(SmallWorkspace::inFolder("drive", name));
  }
  void expectTakenBack() {
    EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
    EXPECT_FALSE(ws.folder.exists("drive"));
    EXPECT_FALSE(ws.folder.exists("tmp.txt"));
    EXPECT_FALSE(ws.folder.exists("ws01.hws.bak.new"));
    EXPECT_FALSE(ws.work.exists("copy.bat"));
  }

  SmallWorkspace ws;
};

TEST_F(FailureReportTest, EachFailureNamesThePathWhyAndTheStep) {
  struct Case {
    const char* what;
    std::string callName, path;
    std::uint32_t error;
    void (*change)(SystemCalls&);
    std::string failedPath, reason;
    const ByteString& message;
  };
  const std::string hwp = drive("motor.hwp"), tmp = ws.folder.file("tmp.txt");
  const std::string draft = ws.folder.file("ws01.hws.bak.new");
  const Case cases[] = {
      {"access denied to the backup draft", "copyFile", draft, testing_support::kAccessDenied,
       nullptr, draft, systemText(testing_support::kAccessDenied), kWorkspaceFailed},
      {"a full disk under the new workspace", "writeFile", tmp, testing_support::kDiskFull,
       nullptr, tmp, systemText(testing_support::kDiskFull), kWorkspaceFailed},
      {"a full disk under the new project file", "writeFile", hwp, 0, nullptr, hwp,
       systemText(testing_support::kDiskFull), kProjectFileFailed},
      {"a workspace another program holds", "", "", 0,
       [](SystemCalls& c) { c.copyFile = copyWhileHeld; }, ws.workspacePath(),
       systemText(testing_support::kSharingViolation), kWorkspaceFailed},
      {"a file the copy did not bring", "", "", 0,
       [](SystemCalls& c) {
         removedByTheCopy = current->folder.file(SmallWorkspace::inFolder("drive", "main.c"));
         c.waitForProcess = waitForCopy;
       },
       drive("main.c"), kReasonNotCopied, kCopyFailed},
      // Another program holds a source file: that file is named, with why.
      {"a source file another program holds", "", "", 0,
       [](SystemCalls& c) {
         const std::string source = current->folder.file(SmallWorkspace::inFolder("motor", "main.c"));
         heldFile = nativeSystemCalls().createFile(source.c_str(),
                                                        kGenericRead | kGenericWrite, kOpenExisting);
         removedByTheCopy = current->folder.file(SmallWorkspace::inFolder("drive", "main.c"));
         c.waitForProcess = waitForCopy;
       },
       ws.folder.file(SmallWorkspace::inFolder("motor", "main.c")),
       systemText(testing_support::kSharingViolation), kCopyFailed},
      // The files are all there, but the copy said it failed.
      {"a copy that exits with 4", "", "", 0,
       [](SystemCalls& c) {
         reportedExitStatus = 4;
         c.waitForProcess = waitForCopy;
       },
       ws.folder.file("drive"), copyExitReason(4), kCopyFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    FaultPlan plan;
    plan.callName = c.callName;
    plan.path = c.path;
    plan.failAt = c.callName.empty() ? 0 : 1;
    plan.error = c.error;
    RunOutcome outcome = runFailing(plan, c.change);
    const std::string step = &c.message == &kCopyFailed ? ""
                             : &c.message == &kProjectFileFailed
                                 ? line(kHeaderProjectFile)
                                 : line(kHeaderProjectFile) + line(kHeaderWorkspace);
    EXPECT_BYTES(upToTheCopy() + step + line(c.failedPath) + line(c.reason) + line(c.message),
                 outcome.output);
    EXPECT_EQ(kExitFailed, outcome.exitCode);
    TearDown();
    expectTakenBack();
  }
}

// Found before anything is written: the copy is not begun and no folder is
// made. A read-only backup; a "tmp.txt" or a backup draft beside the
// workspace, waited for as another run's and then named as a file in the way; a project file in
// a subfolder of its project, which the copy would not bring.
TEST_F(FailureReportTest, WhatCanBeFoundBeforeWritingIsFoundBeforeWriting) {
  const std::string asked = line(kTitle) + kAskWorkspace +
                            "1 : motor\r\n2 : sensor\r\n3 : comm\r\n" + kAskSourceNumber +
                            kAskNewName;
  ws.folder.write("ws01.hws.bak", "an older backup");
  std::filesystem::permissions(ws.folder.file("ws01.hws.bak"),
                               std::filesystem::perms::owner_write |
                                   std::filesystem::perms::group_write |
                                   std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  RunOutcome outcome = ws.run(ws.workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_BYTES(asked + line(ws.folder.file("ws01.hws.bak")) + line(kReasonReadOnly) +
                   line(kWorkspaceFailed),
               outcome.output);
  EXPECT_FALSE(ws.folder.exists("drive"));
  std::filesystem::permissions(ws.folder.file("ws01.hws.bak"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);

  // The workspace's lock, and a backup draft that an interrupted run left.
  for (const char* name : {"tmp.txt", "ws01.hws.bak.new"}) {
    ws.folder.write(name, "the user's own notes");
    outcome = ws.run(ws.workspaceAnswer() + "1\r\ndrive\r\n");
    EXPECT_BYTES(asked + line(ws.folder.file(name)) + line(kReasonInTheWay) +
                     line(kWorkspaceFailed),
                 outcome.output);
    std::vector<std::uint32_t> waited(50, 100);
    waited.push_back(3000);
    EXPECT_EQ(waited, outcome.sleeps);
    EXPECT_BYTES("the user's own notes", ws.folder.read(name));
    EXPECT_FALSE(ws.folder.exists("drive"));
    ASSERT_TRUE(nativeSystemCalls().deleteFile(ws.folder.file(name).c_str()));
  }
  // A "copy.bat" in the current folder is found with them, before the new
  // folder is claimed.
  ws.work.write("copy.bat", "@echo the user's own batch file");
  outcome = ws.run(ws.workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_BYTES(asked + line(ws.work.file("copy.bat")) + line(kReasonInTheWay) + line(kCopyFailed),
               outcome.output);
  {
    std::vector<std::uint32_t> waited(50, 100);
    waited.push_back(3000);
    EXPECT_EQ(waited, outcome.sleeps);
  }
  EXPECT_BYTES("@echo the user's own batch file", ws.work.read("copy.bat"));
  EXPECT_FALSE(ws.folder.exists("drive"));
  EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  ASSERT_TRUE(nativeSystemCalls().deleteFile(ws.work.file("copy.bat").c_str()));

  ws.folder.makeFolder(SmallWorkspace::inFolder("motor", "prj"));
  const std::string inSubfolder =
      ws.folder.file(SmallWorkspace::inFolder("motor", "prj")) + kSeparator + "motor.hwp";
  ws.folder.write(SmallWorkspace::inFolder("motor", "prj") + kSeparator + "motor.hwp", "\"motor\"\r\n");
  std::string workspace = ws.originalWorkspace;
  const std::string listed = ws.folder.file(SmallWorkspace::inFolder("motor", "motor.hwp"));
  workspace.replace(workspace.find(listed), listed.size(), inSubfolder);
  ws.folder.write("ws01.hws", workspace);
  outcome = ws.run(ws.workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_BYTES(asked + line(inSubfolder) + line(kReasonOutsideFolder) + line(kProjectFileFailed),
               outcome.output);
  EXPECT_FALSE(ws.folder.exists("drive"));
  EXPECT_BYTES(workspace, ws.folder.read("ws01.hws"));
  EXPECT_FALSE(ws.folder.exists("ws01.hws.bak.new"));
}


// The copy that the shell starts without giving its process: the fixed
// pause is all the run waits. Here the copy ends only once 5 s have been
// slept, as a slow copy would.
std::string unwaitedBatch, unwaitedFrom, unwaitedTo;
std::uint32_t sleptSinceTheCopy = 0;
bool openWithoutProcess(const char* file, const char* from, const char* to, SysHandle* process) {
  unwaitedBatch = file;
  unwaitedFrom = from;
  unwaitedTo = to;
  sleptSinceTheCopy = 0;
  *process = kInvalidHandle;
  return true;
}
void sleepWhileTheCopyRuns(std::uint32_t milliseconds) {
  if (unwaitedBatch.empty()) return;
  sleptSinceTheCopy += milliseconds;
  if (sleptSinceTheCopy < 5000) return;
  SysHandle copy = kInvalidHandle;
  std::uint32_t status = 0;
  if (nativeSystemCalls().shellOpen(unwaitedBatch.c_str(), unwaitedFrom.c_str(),
                                    unwaitedTo.c_str(), &copy) && copy != kInvalidHandle)
    nativeSystemCalls().waitForProcess(copy, &status);
  unwaitedBatch.clear();
}

TEST_F(FailureReportTest, AShellThatGivesNoProcessGetsTheWholePause) {
  unwaitedBatch.clear();
  RunOutcome outcome = runFailing(FaultPlan(), [](SystemCalls& c) {
    c.shellOpen = openWithoutProcess;
    c.sleep = sleepWhileTheCopyRuns;
  });
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_BYTES(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
  EXPECT_BYTES(ws.copiedProjectFile("drive"), ws.folder.read(SmallWorkspace::inFolder("drive", "motor.hwp")));
}

// A source project file that the copy leaves out (hidden or system, which
// xcopy skips) is not among the copied files; the rewrite makes it all the
// same, and a later failure takes it back with the rest.
bool listWithHiddenProjectFile(const char* path, std::vector<FolderEntry>* entries) {
  if (!before.listFolder(path, entries)) return false;
  for (FolderEntry& entry : *entries)
    if (entry.name == "motor.hwp") entry.leftOutByCopy = true;
  return true;
}

TEST_F(FailureReportTest, TheRollbackTakesBackAProjectFileTheCopyDidNotBring) {
  FaultPlan plan;  // the new workspace cannot take the old one's place
  plan.callName = "moveFileReplace";
  plan.path = ws.workspacePath();
  plan.failAt = 1;
  plan.persist = true;
  RunOutcome outcome =
      runFailing(plan, [](SystemCalls& c) { c.listFolder = listWithHiddenProjectFile; });
  EXPECT_BYTES(upToTheCopy() + line(kHeaderProjectFile) + line(kHeaderWorkspace) +
                   line(ws.workspacePath()) + line(systemText(testing_support::kAccessDenied)) +
                   line(kWorkspaceFailed),
               outcome.output);
  expectTakenBack();
}

// Source files whose names code page 932 cannot hold ("cafe" with an
// accented e on Windows; natively a byte that starts no code page 932
// character), shown as "caf?.c": the copy brings them, the run checks and
// flushes them, and a run that fails later takes them back with the
// folder.
void writeUnshowableFile(const std::string& folder) {
#ifdef _WIN32
  const std::filesystem::path name = L"caf\u00e9.c";
#else
  const std::filesystem::path name = "caf\xff.c";
#endif
  std::ofstream(std::filesystem::path(folder) / name, std::ios::binary) << "int cafe;\n";
}

std::vector<std::string> namesShownIn(const std::string& folder) {
  std::vector<FolderEntry> entries;
  nativeSystemCalls().listFolder(folder.c_str(), &entries);
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) names.push_back(entry.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(FailureReportTest, FilesWhoseNamesCodePage932LacksAreCopiedAndTakenBack) {
  const std::vector<std::string> names = {"caf?.c", "main.c", "motor.hwp"};
  SmallWorkspace finished;
  writeUnshowableFile(finished.folder.file("motor"));
  RunOutcome outcome = finished.run(finished.workspaceAnswer() + "1\r\ndrive\r\n");
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_EQ(names, namesShownIn(finished.folder.file("drive")));

  writeUnshowableFile(ws.folder.file("motor"));
  FaultPlan plan;  // the new workspace cannot take the old one's place
  plan.callName = "moveFileReplace";
  plan.path = ws.workspacePath();
  plan.failAt = 1;
  plan.persist = true;
  outcome = runFailing(plan);
  EXPECT_BYTES(upToTheCopy() + line(kHeaderProjectFile) + line(kHeaderWorkspace) +
                   line(ws.workspacePath()) + line(systemText(testing_support::kAccessDenied)) +
                   line(kWorkspaceFailed),
               outcome.output);
  expectTakenBack();
  EXPECT_EQ(names, namesShownIn(ws.folder.file("motor")));
}

// A file saved into the source folder while the copy runs arrives in the
// new folder, which the listing before the copy did not know; the copy
// then fails. The rollback takes that file back too: no folder is left.
bool waitForCopyThatBringsASavedFile(SysHandle process, std::uint32_t* exitStatus) {
  bool waited = before.waitForProcess(process, exitStatus);
  for (const char* folder : {"motor", "drive"})
    testing_support::writeFileBytes(
        current->folder.file(SmallWorkspace::inFolder(folder, "autosave.c")), "/* saved */\n");
  *exitStatus = 4;
  return waited;
}

TEST_F(FailureReportTest, AFileSavedIntoTheSourceDuringTheCopyIsTakenBackToo) {
  FaultPlan none;
  RunOutcome outcome =
      runFailing(none, [](SystemCalls& c) { c.waitForProcess = waitForCopyThatBringsASavedFile; });
  EXPECT_BYTES(upToTheCopy() + line(ws.folder.file("drive")) + line(copyExitReason(4)) +
                   line(kCopyFailed),
               outcome.output);
  expectTakenBack();
  EXPECT_TRUE(ws.folder.exists(SmallWorkspace::inFolder("motor", "autosave.c")));
}

// A file the rollback cannot remove is named, with why, and keeps the
// folder, which is named too. The update fails here because the project
// section lost its end while the copy ran.
std::string cutWorkspace;
bool openAndCutTheWorkspace(const char* file, const char* from, const char* to,
                            SysHandle* process) {
  testing_support::writeFileBytes(current->workspacePath(), cutWorkspace);
  return before.shellOpen(file, from, to, process);
}

TEST_F(FailureReportTest, AFileTheRollbackCannotRemoveIsNamed) {
  cutWorkspace = ws.originalWorkspace.substr(0, ws.originalWorkspace.find("[INFORMATION]"));
  FaultPlan plan;
  plan.callName = "deleteFolderEntry";
  plan.path = drive("main.c");
  plan.failAt = 1;
  plan.persist = true;
  RunOutcome outcome =
      runFailing(plan, [](SystemCalls& c) { c.shellOpen = openAndCutTheWorkspace; });
  const std::string named = upToTheCopy() + line(kHeaderProjectFile) + line(kHeaderWorkspace) +
                            line(ws.workspacePath()) + line(kReasonNoSectionEnd) +
                            line(drive("main.c")) +
                            line(systemText(testing_support::kAccessDenied)) +
                            line(ws.folder.file("drive"));
  EXPECT_BYTES(named, outcome.output.substr(0, named.size()));
  EXPECT_TRUE(testing_support::endsWith(outcome.output, line(kWorkspaceFailed)));
  EXPECT_EQ(kExitFailed, outcome.exitCode);
  EXPECT_TRUE(ws.folder.exists(SmallWorkspace::inFolder("drive", "main.c")));
  EXPECT_FALSE(ws.folder.exists(SmallWorkspace::inFolder("drive", "motor.hwp")));
  EXPECT_BYTES(cutWorkspace, ws.folder.read("ws01.hws"));
}

// Another run makes the folder between the name check and the claim: this
// run has then lost the name, and writes nothing.
bool createAfterAnotherRun(const char* path) {
  nativeSystemCalls().createFolder(path);
  return before.createFolder(path);
}

TEST_F(FailureReportTest, AFolderMadeJustBeforeTheClaimIsAnotherRunsName) {
  RunOutcome outcome =
      runFailing(FaultPlan(), [](SystemCalls& c) { c.createFolder = createAfterAnotherRun; });
  EXPECT_BYTES(line(kTitle) + kAskWorkspace + "1 : motor\r\n2 : sensor\r\n3 : comm\r\n" +
                   kAskSourceNumber + kAskNewName + line(kNameInUse),
               outcome.output);
  EXPECT_EQ(kExitDone, outcome.exitCode);
  EXPECT_TRUE(ws.folder.exists("drive"));
  std::vector<FolderEntry> inside;
  ASSERT_TRUE(nativeSystemCalls().listFolder(ws.folder.file("drive").c_str(), &inside));
  EXPECT_TRUE(inside.empty());
  EXPECT_BYTES(ws.originalWorkspace, ws.folder.read("ws01.hws"));
  EXPECT_FALSE(ws.work.exists("copy.bat"));
}

// Started from a folder that cannot be written, the batch file goes in the
// user's temporary folder, under the same rules; when that cannot be
// written either, the current folder's batch file is named.
testing_support::ScratchFolder* tempPlace = nullptr;
std::string openedBatch;
bool tempIsScratch(std::string* folder) {
  *folder = tempPlace->path();
  return true;
}
bool tempIsGone(std::string* folder) {
  *folder = tempPlace->file("gone") + kSeparator;
  return true;
}
bool openAndNote(const char* file, const char* from, const char* to, SysHandle* process) {
  openedBatch = file;
  return before.shellOpen(file, from, to, process);
}

TEST_F(FailureReportTest, AFolderThatCannotBeWrittenSendsTheBatchFileToTheTemporaryFolder) {
  testing_support::ScratchFolder temp;
  tempPlace = &temp;
  openedBatch.clear();
  FaultPlan plan;
  plan.callName = "createFile";
  plan.path = ws.work.file("copy.bat");
  plan.failAt = 1;
  plan.persist = true;
  auto change = [](SystemCalls& c) {
    c.tempFolder = tempIsScratch;
    c.shellOpen = openAndNote;
  };
  RunOutcome outcome = runFailing(plan, change);
  EXPECT_EQ(kExitDone, outcome.exitCode) << outcome.output;
  EXPECT_EQ(temp.file("copy.bat"), openedBatch);
  EXPECT_BYTES(ws.workspaceWithCopy("drive"), ws.folder.read("ws01.hws"));
  EXPECT_FALSE(temp.exists("copy.bat"));
  EXPECT_FALSE(ws.work.exists("copy.bat"));

  // Neither place can be written: the current folder's batch file is
  // named, with why.
  SmallWorkspace second;
  current = &second;
  plan.path = second.work.file("copy.bat");
  outcome = testing_support::runDialogueWithFault(
      second.workspaceAnswer() + "1\r\ndrive\r\n", second.work.path(), plan, [] {
        before = sys();
        sys().tempFolder = tempIsGone;
      });
  EXPECT_BYTES(upToTheCopy() + line(second.work.file("copy.bat")) +
                   line(systemText(testing_support::kAccessDenied)) + line(kCopyFailed),
               outcome.output);
  EXPECT_FALSE(second.folder.exists("drive"));
  EXPECT_BYTES(second.originalWorkspace, second.folder.read("ws01.hws"));
  tempPlace = nullptr;
}
}  // namespace
}  // namespace hwsdup
