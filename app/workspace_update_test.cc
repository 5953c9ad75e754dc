#include "app/workspace_update.h"

#include <gtest/gtest.h>

#include "app/run_state.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;
using testing_support::SystemCallsGuard;

class WorkspaceUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    run.workspacePath = folder.file("ws01.hws");
    run.workspaceFolder = folder.path();
    run.newName = "drive";
    run.newFolder = folder.file("drive");
    run.newProjectFile = folder.file("drive") + "\\motor.hwp";
  }
  std::string line() {
    return "\"drive\" \"" + run.newFolder + "\" \"" + run.newProjectFile + "\" 0 \r\n";
  }
  SystemCallsGuard guard;
  ScratchFolder folder;
};

struct UpdateCase {
  const char* name;
  std::string before;
  std::string after;  // with @ for the new project line
};

std::string withLine(std::string text, const std::string& line) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, line);
  return text;
}

TEST_F(WorkspaceUpdateTest, TheNewLineGoesInFrontOfEachInformationLine) {
  const UpdateCase cases[] = {
      {"one marker", "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n[INFORMATION]\r\nx\r\n",
       "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n@[INFORMATION]\r\nx\r\n"},
      {"two markers", "[INFORMATION]\r\nx[INFORMATION]y\r\n", "@[INFORMATION]\r\n@x[INFORMATION]y\r\n"},
      {"lower case is no marker", "[information]\r\n[INFORMATION]", "[information]\r\n@[INFORMATION]\r\n"},
      {"lines kept whole", "  a, b,[c, d]\r\n[INFORMATION]\nlast", "  a, b,[c, d]\r\n@[INFORMATION]\r\nlast\r\n"},
      {"blanks after the last line", "[INFORMATION]\r\n  ", "@[INFORMATION]\r\n"},
  };
  for (const UpdateCase& c : cases) {
    folder.write("ws01.hws", c.before);
    folder.write("tmp.txt", "an older temporary file");
    folder.write("ws01.hws.bak", "an older backup");
    ASSERT_TRUE(updateWorkspaceFile()) << c.name;
    EXPECT_BYTES(withLine(c.after, line()), folder.read("ws01.hws")) << c.name;
    EXPECT_BYTES(c.before, folder.read("ws01.hws.bak")) << c.name;
    EXPECT_FALSE(folder.exists("tmp.txt")) << c.name;
  }
}

TEST_F(WorkspaceUpdateTest, WithoutAnInformationLineNothingChanges) {
  const std::string before = "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n";
  folder.write("ws01.hws", before);
  EXPECT_FALSE(updateWorkspaceFile());
  EXPECT_BYTES(before, folder.read("ws01.hws"));
  EXPECT_FALSE(folder.exists("tmp.txt"));
}

// Each system call of the update that can fail, failing: the workspace keeps
// its old bytes and no temporary file is left.
TEST_F(WorkspaceUpdateTest, AFailingCallLeavesTheOldWorkspace) {
  const std::string before = "[PROJECTS]\r\n\"motor\" \"a\" \"b\" 0 \r\n[INFORMATION]\r\n";
  struct Fault {
    const char* name;
    void (*apply)(SystemCalls&);
  } faults[] = {
      {"backup copy", [](SystemCalls& c) { c.copyFile = [](const char*, const char*, bool) { return false; }; }},
      {"move", [](SystemCalls& c) { c.moveFileReplace = [](const char*, const char*) { return false; }; }},
      {"write", [](SystemCalls& c) {
         c.writeFile = [](SysHandle, const void*, std::uint32_t, std::uint32_t* done) {
           *done = 0;
           return false;
         };
       }},
      {"read", [](SystemCalls& c) {
         c.readFile = [](SysHandle, void*, std::uint32_t, std::uint32_t* done) {
           *done = 0;
           return false;
         };
       }},
      {"open", [](SystemCalls& c) {
         c.createFile = [](const char*, std::uint32_t, std::uint32_t) { return kInvalidHandle; };
       }},
  };
  for (const Fault& fault : faults) {
    folder.write("ws01.hws", before);
    sys() = nativeSystemCalls();
    fault.apply(sys());
    EXPECT_FALSE(updateWorkspaceFile()) << fault.name;
    sys() = nativeSystemCalls();
    EXPECT_BYTES(before, folder.read("ws01.hws")) << fault.name;
    EXPECT_FALSE(folder.exists("tmp.txt")) << fault.name;
  }
}

TEST_F(WorkspaceUpdateTest, AWorkspaceThatIsAFolderIsNotUpdated) {
  folder.makeFolder("ws01.hws");
  EXPECT_FALSE(updateWorkspaceFile());
  EXPECT_FALSE(folder.exists("tmp.txt"));
}

}  // namespace
}  // namespace hwsdup
