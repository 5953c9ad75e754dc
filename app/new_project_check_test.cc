#include "app/new_project_check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

// Relative and drive-relative paths are taken from the current folder, as
// the system opens them, so the new folder lies beside the workspace file.
TEST(DeriveProjectFolders, TheFoldersAreAbsolute) {
  ScratchFolder scratch;
  scratch.makeFolder("ws01");
  const std::string folder = scratch.file("ws01") + kSeparator;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(folder));
  const std::string typed[] = {
      folder + "ws01.hws", "ws01.hws", ".\\ws01.hws", "..\\ws01\\ws01.hws",
      "." + std::string(1, kSeparator) + "sub" + kSeparator + ".." + kSeparator + "ws01.hws",
#ifdef _WIN32
      folder.substr(0, 2) + "ws01.hws",  // drive-relative
#endif
  };
  for (const std::string& path : typed) {
    DuplicationPlan plan;
    plan.workspacePath = path;
    plan.newName = "drive";
    Failure failure;
    EXPECT_TRUE(deriveProjectFolders(&plan, &failure)) << path;
    EXPECT_EQ(folder, plan.workspaceFolder) << path;
    EXPECT_EQ(folder + "drive", plan.newFolder) << path;
    EXPECT_EQ(path, plan.workspacePath) << "the path as typed stays";
  }
  std::filesystem::current_path(previous);
}

// The workspace's folder goes into the new project line as the IDE writes
// folders there: long. The system lengthens an 8.3 short form; a verbatim
// path loses its \\?\; a path the system cannot lengthen stays as it is.
std::string longFormGiven;  // empty: the lookup fails
bool fullAsGiven(const char* path, std::string* full) {
  *full = path;
  return true;
}
bool givenLongForm(const char*, std::string* full) {
  if (longFormGiven.empty()) return false;
  *full = longFormGiven;
  return true;
}

TEST(DeriveProjectFolders, TheWorkspaceFolderInItsLongForm) {
  testing_support::SystemCallsGuard guard;
  sys().fullPathName = fullAsGiven;
  sys().longPathName = givenLongForm;
  const struct {
    std::string typed, longForm, folder;
  } cases[] = {
      {"C:\\PROGRA~1\\WS01~1\\ws01.hws", "C:\\Program Files\\ws 01\\ws01.hws",
       "C:\\Program Files\\ws 01\\"},
      {"\\\\?\\C:\\Projects\\ws01.hws", "\\\\?\\C:\\Projects\\ws01.hws", "C:\\Projects\\"},
      {"\\\\?\\UNC\\server\\share\\ws01.hws", "\\\\?\\UNC\\server\\share\\ws01.hws",
       "\\\\server\\share\\"},
      {"\\\\?\\unc\\server\\share\\ws01.hws", "\\\\?\\unc\\server\\share\\ws01.hws",
       "\\\\server\\share\\"},
      // A volume has no other name to write.
      {"\\\\?\\Volume{5e1f}\\ws01.hws", "\\\\?\\Volume{5e1f}\\ws01.hws",
       "\\\\?\\Volume{5e1f}\\"},
      {"C:\\PROGRA~1\\ws01.hws", "", "C:\\PROGRA~1\\"},
  };
  for (const auto& c : cases) {
    longFormGiven = c.longForm;
    DuplicationPlan plan;
    plan.workspacePath = c.typed;
    plan.newName = "drive";
    Failure failure;
    EXPECT_TRUE(deriveProjectFolders(&plan, &failure)) << c.typed;
    EXPECT_EQ(c.folder, plan.workspaceFolder) << c.typed;
    EXPECT_EQ(c.folder + "drive", plan.newFolder) << c.typed;
  }
}

class NewProjectCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan.source = {"motor", folder.file("motor"), folder.file("motor") + kSeparator + "motor.hwp"};
    plan.workspacePath = folder.file("ws.hws");
  }
  NameCheck check(const std::string& newName) {
    plan.newName = newName;
    EXPECT_TRUE(deriveProjectFolders(&plan, &failure));
    ProjectTable listed(1);
    for (const ByteString& name : listedNames) listed.push_back({name, "f", "f\\p.hwp"});
    return checkNewProject(plan, listed, &failure);
  }
  ScratchFolder folder;
  DuplicationPlan plan;
  // "a" in katakana, then bc; full-width abc; Greek alpha beta; Cyrillic
  // a be.
  const std::vector<ByteString> listedNames = {
      "motor", "sensor", "\x83\x41" "bc", "\x82\x81\x82\x82\x82\x83",
      "\x83\xbf\x83\xc0\x83\xc1", "\x84\x70\x84\x71\x84\x72"};
  Failure failure;
};

TEST_F(NewProjectCheckTest, RefusesWhatWindowsCannotHoldOrIsTaken) {
  folder.makeFolder("existing");
  const struct {
    std::string name;
    NameCheck expected;
  } cases[] = {
      {"drive", NameCheck::Accepted},
      {"a b&c^e!f%g", NameCheck::Accepted},
      {"\x8b\x40\x94\x5c", NameCheck::Accepted},  // "kinou": its second byte 0x5C
      {"\x83\x7c\x81\x5b\x83\x67", NameCheck::Accepted},  // "po-to": 0x7C, a bar
      {"dr\"ive", NameCheck::UnusableCharacters},
      {"dr\tive", NameCheck::UnusableCharacters},
      {"dr\x1bive", NameCheck::UnusableCharacters},
      {"sub\\dir", NameCheck::UnusableCharacters},
      {"a|b", NameCheck::UnusableCharacters},
      {"drive ", NameCheck::UnusableCharacters},
      {"con.txt", NameCheck::UnusableCharacters},
      {"sensor", NameCheck::AlreadyUsed},
      {"Motor", NameCheck::AlreadyUsed},
      {"SENSOR", NameCheck::AlreadyUsed},
      {"\x83\x41" "BC", NameCheck::AlreadyUsed},
      // Not the same name: "di" in katakana has the second byte 0x61 ("a").
      {"\x83\x61" "bc", NameCheck::Accepted},
      {"existing", NameCheck::AlreadyUsed},
      // Full-width ABC, Abc; Greek ALPHA BETA GAMMA; Cyrillic A BE VE: taken,
      // in another letter case. Full-width ABD and ASCII abc are not.
      {"\x82\x60\x82\x61\x82\x62", NameCheck::AlreadyUsed},
      {"\x82\x60\x82\x82\x82\x83", NameCheck::AlreadyUsed},
      {"\x83\x9f\x83\xa0\x83\xa1", NameCheck::AlreadyUsed},
      {"\x84\x40\x84\x41\x84\x42", NameCheck::AlreadyUsed},
      {"\x82\x60\x82\x61\x82\x63", NameCheck::Accepted},
      {"abc", NameCheck::Accepted},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, check(c.name)) << testing_support::hexBytes(c.name);
  plan.source.folder += "\"x";
  EXPECT_EQ(NameCheck::UnusableCharacters, check("drive"));
}

// The path of the new folder may have 259 characters (the folder's path is
// ASCII here); one more is too long, before any lookup.
TEST_F(NewProjectCheckTest, ANewFolderOverTheLongestPathIsTooLong) {
  const std::size_t folderLength = folder.path().size();
  EXPECT_EQ(NameCheck::Accepted, check(std::string(259 - folderLength, 'n')));
  EXPECT_EQ(NameCheck::TooLong, check(std::string(260 - folderLength, 'n')));
  EXPECT_EQ(plan.newFolder, failure.path);
  EXPECT_EQ(NameCheck::TooLong, check(std::string(400 - folderLength, 'n')));
}

}  // namespace
}  // namespace hwsdup
