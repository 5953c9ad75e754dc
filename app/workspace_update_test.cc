#include "app/workspace_update.h"

#include <gtest/gtest.h>

#include "app/project_list.h"
#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::FakeConsole;
using testing_support::ScratchFolder;
using testing_support::SystemCallsGuard;

class WorkspaceUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan.workspacePath = folder.file("ws01.hws");
    plan.workspaceFolder = folder.path();
    plan.newName = "drive";
    plan.newFolder = folder.file("drive");
    plan.newProjectFile = folder.file("drive") + "\\motor.hwp";
    plan.projectSection = 1;
    plan.working.tempCopy = folder.file("tmp.txt");
    plan.working.backup = folder.file("ws01.hws.bak");
    plan.working.backupDraft = folder.file("ws01.hws.bak.new");
  }
  // The workspace's list as the user sees it; sets the plan's section.
  std::string listed() {
    WorkspaceListing listing;
    Failure unused;
    EXPECT_TRUE(readWorkspaceProjects(plan.workspacePath, &listing, &unused));
    plan.projectSection = listing.section;
    projectCount = static_cast<int>(listing.projects.size()) - 1;
    return listing.shown;
  }
  int projectCount = 0;
  DuplicationPlan plan;
  std::string line() {
    return "\"drive\" \"" + plan.newFolder + "\" \"" + plan.newProjectFile + "\" 0 \r\n";
  }
  SystemCallsGuard guard;
  // The update's waits for a lock file are recorded, not slept.
  FakeConsole console;
  ScratchFolder folder;
  Failure failure;
};

struct UpdateCase {
  const char* name;
  std::int32_t section;  // the section the listing read
  std::string before;
  std::string after;     // with @ for the new project line
};

std::string withLine(std::string text, const std::string& line) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, line);
  return text;
}

TEST_F(WorkspaceUpdateTest, TheNewLineGoesInFrontOfTheLineThatClosedTheSection) {
  const UpdateCase cases[] = {
      {"one section", 1, "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n[INFORMATION]\r\nx\r\n",
       "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n@[INFORMATION]\r\nx\r\n"},
      {"the text again later", 1,
       "[PROJECTS]\r\n[INFORMATION]\r\n[NOTES]\r\n\"see [INFORMATION]\"\r\nx[INFORMATION]y\r\n",
       "[PROJECTS]\r\n@[INFORMATION]\r\n[NOTES]\r\n\"see [INFORMATION]\"\r\nx[INFORMATION]y\r\n"},
      {"the second section", 2,
       "[PROJECTS]\r\n[INFORMATION]\r\n[PROJECTS]\r\na\r\nb[INFORMATION]\r\n [INFORMATION]\t\r\n",
       "[PROJECTS]\r\n[INFORMATION]\r\n[PROJECTS]\r\na\r\nb[INFORMATION]\r\n@ [INFORMATION]\t\r\n"},
      {"the text before the section", 1,
       "[INFORMATION]\r\n[PROJECTS]\r\nx[INFORMATION]y\r\n\"see [INFORMATION]\"\r\n[INFORMATION]\r\n",
       "[INFORMATION]\r\n[PROJECTS]\r\nx[INFORMATION]y\r\n\"see [INFORMATION]\"\r\n@[INFORMATION]\r\n"},
      {"lines with more than a marker", 1,
       "[PROJECTS],x\r\n[PROJECTS]\r\n[INFORMATION],y\r\n[INFORMATION]\r\n",
       "[PROJECTS],x\r\n[PROJECTS]\r\n[INFORMATION],y\r\n@[INFORMATION]\r\n"},
      {"lower case is no marker", 1, "[PROJECTS]\r\n[information]\r\n[INFORMATION]",
       "[PROJECTS]\r\n[information]\r\n@[INFORMATION]\r\n"},
      {"lines kept whole", 1, "[PROJECTS]\r\n  a, b,[c, d]\r\n[INFORMATION]\nlast",
       "[PROJECTS]\r\n  a, b,[c, d]\r\n@[INFORMATION]\r\nlast\r\n"},
      {"blanks after the last line", 1, "[PROJECTS]\r\n[INFORMATION]\r\n  ",
       "[PROJECTS]\r\n@[INFORMATION]\r\n"},
  };
  for (const UpdateCase& c : cases) {
    plan.projectSection = c.section;
    folder.write("ws01.hws", c.before);
    folder.write("ws01.hws.bak", "an older backup");
    ASSERT_TRUE(updateWorkspaceFile(plan, &failure)) << c.name << " " << failure.path;
    EXPECT_BYTES(withLine(c.after, line()), folder.read("ws01.hws")) << c.name;
    EXPECT_BYTES(c.before, folder.read("ws01.hws.bak")) << c.name;
    EXPECT_FALSE(folder.exists("tmp.txt")) << c.name;
    EXPECT_FALSE(folder.exists("ws01.hws.bak.new")) << c.name;
  }
}

// The listing and the update find the section by one rule: listed again,
// the workspace shows the new project after the ones the listing showed,
// in the same section.
TEST_F(WorkspaceUpdateTest, TheListingThenShowsTheNewProjectLastInItsSection) {
  const std::string p = "\"a\" \"f\" \"p\" 0 \r\n";
  const std::string workspaces[] = {
      "[PROJECTS]\r\n" + p + "\"see [INFORMATION]\" \"DefaultSession\" \"s\" 0 \r\n" +
          "[INFORMATION]\r\n[SESSION_INFO]\r\n\"note\" \"see [PROJECTS] below\"\r\n",
      "[PROJECTS],x\r\n  [PROJECTS] \r\n" + p + "[INFORMATION],\"b\" \"f\" \"p\" 0 \r\n" +
          "\t[INFORMATION]\t\r\n" + p,
      "[PROJECTS]\r\n" + p + "[INFORMATION]\r\n[PROJECTS]\r\n" + p + p + "[INFORMATION]\r\n",
  };
  for (const std::string& workspace : workspaces) {
    SCOPED_TRACE(testing_support::hexBytes(workspace));
    folder.write("ws01.hws", workspace);
    const std::string before = listed();
    const int count = projectCount;
    ASSERT_TRUE(updateWorkspaceFile(plan, &failure)) << failure.path;
    EXPECT_BYTES(before + std::to_string(count + 1) + " : drive\r\n", listed());
    ASSERT_TRUE(nativeSystemCalls().deleteFile(folder.file("ws01.hws.bak").c_str()));
  }
}

TEST_F(WorkspaceUpdateTest, WithoutTheSectionEndNothingChanges) {
  const std::string before = "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n";
  folder.write("ws01.hws", before);
  EXPECT_FALSE(updateWorkspaceFile(plan, &failure));
  EXPECT_EQ(plan.workspacePath, failure.path);
  EXPECT_BYTES(before, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
}

// "tmp.txt" and the backup draft are never another's to overwrite: one
// that is there is waited for (tmp.txt: another run may hold the
// workspace) or named at once (the draft: only a run holding tmp.txt
// writes it), and left as it is.
TEST_F(WorkspaceUpdateTest, WorkingFilesThatAreThereAreNamedAndKept) {
  const std::string before = "[PROJECTS]\r\n[INFORMATION]\r\n";
  folder.write("ws01.hws", before);
  folder.write("tmp.txt", "the user's own notes");
  EXPECT_FALSE(updateWorkspaceFile(plan, &failure));
  EXPECT_EQ(plan.working.tempCopy, failure.path);
  EXPECT_BYTES(kReasonInTheWay, failure.reason);
  EXPECT_BYTES("the user's own notes", folder.read("tmp.txt"));
  EXPECT_EQ(std::vector<std::uint32_t>(50, 100), console.sleeps());

  folder.write("ws01.hws.bak.new", "left by an interrupted run");
  ASSERT_TRUE(nativeSystemCalls().deleteFile(folder.file("tmp.txt").c_str()));
  EXPECT_FALSE(updateWorkspaceFile(plan, &failure));
  EXPECT_EQ(plan.working.backupDraft, failure.path);
  EXPECT_BYTES(kReasonInTheWay, failure.reason);
  EXPECT_BYTES("left by an interrupted run", folder.read("ws01.hws.bak.new"));
  EXPECT_BYTES(before, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
}

// Each kind of failure: the workspace keeps its bytes, the backup is the
// older one or a complete new one, no working file is left, and the failing
// path is named.
TEST_F(WorkspaceUpdateTest, AFailingCallLeavesTheOldWorkspaceAndNamesThePath) {
  const std::string before = "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n[INFORMATION]\r\n";
  struct Fault {
    const char* name;
    void (*apply)(SystemCalls&);
    const ByteString* path;
  } faults[] = {
      {"backup copy", [](SystemCalls& c) { c.copyFile = [](const char*, const char*, bool) { return false; }; },
       &plan.working.backupDraft},
      // A copy that reports success but came out short.
      {"short backup", [](SystemCalls& c) {
         c.copyFile = [](const char*, const char* to, bool) {
           testing_support::writeFileBytes(to, "[PROJ");
           return true;
         };
       }, &plan.working.backupDraft},
      {"backup flush", [](SystemCalls& c) {
         c.flushFiles = [](const std::vector<std::string>&, std::size_t* failedAt) {
           *failedAt = 0;
           return false;
         };
       }, &plan.working.backupDraft},
      {"move", [](SystemCalls& c) {
         c.moveFileReplace = [](const char*, const char*, std::uint32_t) { return false; };
       }, &plan.working.backup},
      {"flush", [](SystemCalls& c) { c.flushFile = [](SysHandle) { return false; }; },
       &plan.working.tempCopy},
      {"write", [](SystemCalls& c) {
         c.writeFile = [](SysHandle, const void*, std::uint32_t, std::uint32_t* done) {
           *done = 0;
           return false;
         };
       }, &plan.working.tempCopy},
      {"short write", [](SystemCalls& c) {
         c.writeFile = [](SysHandle h, const void* data, std::uint32_t count, std::uint32_t* done) {
           return nativeSystemCalls().writeFile(h, data, count / 2, done);
         };
       }, &plan.working.tempCopy},
      {"read", [](SystemCalls& c) {
         c.readFile = [](SysHandle, void*, std::uint32_t, std::uint32_t* done) {
           *done = 0;
           return false;
         };
       }, &plan.workspacePath},
      {"open", [](SystemCalls& c) {
         c.createFile = [](const char*, std::uint32_t, std::uint32_t) { return kInvalidHandle; };
       }, &plan.working.tempCopy},
  };
  for (const Fault& fault : faults) {
    folder.write("ws01.hws", before);
    folder.write("ws01.hws.bak", "an older backup");
    const SystemCalls saved = sys();
    fault.apply(sys());
    EXPECT_FALSE(updateWorkspaceFile(plan, &failure)) << fault.name;
    sys() = saved;
    EXPECT_EQ(*fault.path, failure.path) << fault.name;
    EXPECT_BYTES(before, folder.read("ws01.hws")) << fault.name;
    const std::string backup = folder.read("ws01.hws.bak");
    EXPECT_TRUE(backup == "an older backup" || backup == before) << fault.name;
    EXPECT_FALSE(folder.exists("tmp.txt")) << fault.name;
    EXPECT_FALSE(folder.exists("ws01.hws.bak.new")) << fault.name;
  }
}

// Whichever read of the workspace fails (the one that finds the end after a
// last line without an LF too), it is left as it was or holds every line.
TEST_F(WorkspaceUpdateTest, AFailedReadNeverDropsTheLastLine) {
  const std::string before = "[PROJECTS]\r\n[INFORMATION]\r\nlast";
  const std::string after = withLine("[PROJECTS]\r\n@[INFORMATION]\r\nlast\r\n", line());
  for (long failAt = 1;; ++failAt) {
    folder.write("ws01.hws", before);
    bool updated = false;
    long reads = 0;
    {
      const auto fault = testing_support::injectFault(testing_support::FaultPlan{failAt, "readFile"});
      updated = updateWorkspaceFile(plan, &failure);
      const auto& calls = testing_support::countedCallsByName();
      reads = calls.count("readFile") ? calls.at("readFile") : 0;
    }
    if (failAt > reads) break;
    EXPECT_BYTES(updated ? after : before, folder.read("ws01.hws")) << "read " << failAt;
  }
}

// A workspace that another program holds without sharing cannot be backed
// up: the workspace is named, with the system's own reason, not the draft.
TEST_F(WorkspaceUpdateTest, AHeldWorkspaceIsNamedWithTheSystemsReason) {
  const std::string before = "[PROJECTS]\r\n[INFORMATION]\r\n";
  folder.write("ws01.hws", before);
  SysHandle held = sys().createFile(plan.workspacePath.c_str(), kGenericRead | kGenericWrite,
                                    kOpenExisting);
  ASSERT_NE(kInvalidHandle, held);
  EXPECT_FALSE(updateWorkspaceFile(plan, &failure));
  sys().closeHandle(held);
  EXPECT_EQ(plan.workspacePath, failure.path);
  EXPECT_BYTES(sys().systemErrorText(testing_support::kSharingViolation), failure.reason);
  EXPECT_BYTES(before, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("ws01.hws.bak.new"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
}

// Both replacements (the backup, then the workspace) are written through:
// each returns only once the new name is on the medium.
std::vector<std::uint32_t> moveFlags;
bool recordMoveFlags(const char* from, const char* to, std::uint32_t flags) {
  moveFlags.push_back(flags);
  return nativeSystemCalls().moveFileReplace(from, to, flags);
}

TEST_F(WorkspaceUpdateTest, EachReplacementIsWrittenThrough) {
  folder.write("ws01.hws", "[PROJECTS]\r\n[INFORMATION]\r\n");
  moveFlags.clear();
  sys().moveFileReplace = recordMoveFlags;
  ASSERT_TRUE(updateWorkspaceFile(plan, &failure)) << failure.path;
  const std::uint32_t durably = kMoveReplaceExisting | kMoveWriteThrough;
  EXPECT_EQ(std::vector<std::uint32_t>({durably, durably}), moveFlags);
}

// A replacement of the workspace that took place but could not make its
// new name durable: the workspace lists the copy, so the update stands
// (failing it would have the copy taken back while the workspace lists
// it).
std::string workspaceMoveTarget;
bool moveThatCannotFlushTheWorkspace(const char* from, const char* to, std::uint32_t flags) {
  bool moved = nativeSystemCalls().moveFileReplace(from, to, flags);
  return moved && to != workspaceMoveTarget;
}

TEST_F(WorkspaceUpdateTest, AReplacementThatTookPlaceStands) {
  folder.write("ws01.hws", "[PROJECTS]\r\n[INFORMATION]\r\n");
  workspaceMoveTarget = plan.workspacePath;
  sys().moveFileReplace = moveThatCannotFlushTheWorkspace;
  EXPECT_TRUE(updateWorkspaceFile(plan, &failure)) << failure.path;
  EXPECT_BYTES("[PROJECTS]\r\n" + line() + "[INFORMATION]\r\n", folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
  EXPECT_EQ(std::vector<std::uint32_t>(), console.sleeps());
}

TEST_F(WorkspaceUpdateTest, AWorkspaceThatIsAFolderIsNotUpdated) {
  folder.makeFolder("ws01.hws");
  EXPECT_FALSE(updateWorkspaceFile(plan, &failure));
  EXPECT_FALSE(folder.exists("tmp.txt"));
}

}  // namespace
}  // namespace hwsdup
