#include "app/new_project_check.h"

#include <gtest/gtest.h>

#include "app/run_state.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

TEST(DeriveProjectFolders, AppendsTheNewName) {
  resetRunState();
  run.workspacePath = "D:\\Projects\\ws01\\ws01.hws";
  run.newName = "drive";
  deriveProjectFolders();
  EXPECT_EQ("D:\\Projects\\ws01\\", run.workspaceFolder);
  EXPECT_EQ("D:\\Projects\\ws01\\drive", run.newFolder);
}

class NewProjectCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetRunState();
    run.sourceNumber = 1;
    run.projectTable[1] = {"motor", folder.file("motor"), folder.file("motor") + kSeparator + "motor.hwp"};
    run.listedNames = {"motor", "sensor"};
    run.workspacePath = folder.file("ws.hws");
  }
  NameCheck check(const std::string& newName) {
    run.newName = newName;
    deriveProjectFolders();
    return checkNewProject();
  }
  ScratchFolder folder;
};

TEST_F(NewProjectCheckTest, RefusesWhatCannotBeQuotedOrIsTaken) {
  folder.makeFolder("existing");
  EXPECT_EQ(NameCheck::Accepted, check("drive"));
  EXPECT_EQ(NameCheck::Accepted, check("a b&c|d^e!f%g"));
  EXPECT_EQ(NameCheck::UnusableCharacters, check("dr\"ive"));
  EXPECT_EQ(NameCheck::UnusableCharacters, check("dr\tive"));
  EXPECT_EQ(NameCheck::UnusableCharacters, check("dr\x1bive"));
  EXPECT_EQ(NameCheck::AlreadyUsed, check("sensor"));
  EXPECT_EQ(NameCheck::AlreadyUsed, check("existing"));
  run.projectTable[1].folder += "\"x";
  EXPECT_EQ(NameCheck::UnusableCharacters, check("drive"));
}

}  // namespace
}  // namespace hwsdup
