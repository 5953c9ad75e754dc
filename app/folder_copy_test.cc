#include "app/folder_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/run_state.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

// The kanji "hyou" (0x95 0x5C): its second byte is a backslash.
const std::string kHyou = "\x95\x5c";

struct FolderCase {
  std::string workspacePath;
  std::string workspaceFolder;
};

TEST(FolderOf, TakesTheFolderThatHoldsTheWorkspace) {
  const FolderCase cases[] = {
      {"D:\\Projects\\ws01\\ws01.hws", "D:\\Projects\\ws01\\"},
      {"C:\\Users\\taro\\Documents\\ws01\\ws01.hws", "C:\\Users\\taro\\Documents\\ws01\\"},
      {"D:\\Projects01\\ws\\a.hws", "D:\\Projects01\\ws\\"},
      {"D:\\w\\ws01.hws", "D:\\w\\"},
      {"ws01.hws", ""},
      {"", ""},
      {"C:\\ws\\" + kHyou + ".hws", "C:\\ws\\"},
      {"C:\\" + kHyou + "\\ws.hws", "C:\\" + kHyou + "\\"},
      {"/home/taro/ws/ws01.hws", "/home/taro/ws/"},
      {"D:/ws/ws01.hws", "D:/ws/"},
  };
  for (const FolderCase& c : cases)
    EXPECT_BYTES(c.workspaceFolder, folderOf(c.workspacePath)) << c.workspacePath;
}

TEST(DeriveProjectFolders, AppendsTheNewName) {
  resetRunState();
  run.workspacePath = "D:\\Projects\\ws01\\ws01.hws";
  run.newName = "drive";
  deriveProjectFolders();
  EXPECT_EQ("D:\\Projects\\ws01\\", run.workspaceFolder);
  EXPECT_EQ("D:\\Projects\\ws01\\drive", run.newFolder);
}

struct LineCase {
  std::string from, to, line;
};

TEST(CopyCommandLine, OneXcopyLineWithTwoQuotedArguments) {
  const LineCase cases[] = {
      {"D:\\Projects\\ws01\\motor", "D:\\Projects\\ws01\\drive",
       "xcopy \"D:\\Projects\\ws01\\motor\" \"D:\\Projects\\ws01\\drive\\\"\r\n"},
      {"D:\\My Projects\\a&b|c", "D:\\x^y!z",
       "xcopy \"D:\\My Projects\\a&b|c\" \"D:\\x^y!z\\\"\r\n"},
      {"D:\\100%\\m", "D:\\%PATH%", "xcopy \"D:\\100%%\\m\" \"D:\\%%PATH%%\\\"\r\n"},
      {"D:\\" + kHyou + "\\m", "D:\\" + kHyou + "\\n",
       "xcopy \"D:\\" + kHyou + "\\m\" \"D:\\" + kHyou + "\\n\\\"\r\n"},
  };
  for (const LineCase& c : cases) EXPECT_BYTES(c.line, copyCommandLine(c.from, c.to));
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

// The real copy: Wine's command interpreter and xcopy on Windows, the copy
// child on POSIX.
class FolderCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(work.path()));
    resetRunState();
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  void makeSource(const std::string& name) {
    folder.makeFolder(name);
    folder.write(name + kSeparator + "main.c", "int main(void) { return 0; }\n");
    folder.write(name + kSeparator + name + ".hwp", "\"" + name + "\"\r\n");
    folder.makeFolder(name + kSeparator + "Debug");
    folder.write(name + kSeparator + "Debug" + kSeparator + "out.abs", "binary");
    run.sourceNumber = 1;
    run.projectTable[1] = {name, folder.file(name), folder.file(name + kSeparator + name + ".hwp")};
    run.workspacePath = folder.file("ws.hws");
  }

  std::filesystem::path previous;
  ScratchFolder work;    // the working folder, where copy.bat goes
  ScratchFolder folder;  // the workspace folder
};

TEST_F(FolderCopyTest, CopiesTheFolderOwnFilesAndRemovesTheBatchFile) {
  const std::string names[][2] = {
      {"motor", "drive"},
      {"my motor", "new & 100% ^!"},
      {kHyou + "motor", kHyou + "drive"},
  };
  for (const auto& pair : names) {
    makeSource(pair[0]);
    work.write("copy.bat", "echo an older batch file\r\n");
    run.newName = pair[1];
    deriveProjectFolders();
    EXPECT_TRUE(copyProjectFolder()) << pair[1];
    const std::string copied = pair[1] + kSeparator;
    EXPECT_BYTES("int main(void) { return 0; }\n", folder.read(copied + "main.c"));
    EXPECT_BYTES("\"" + pair[0] + "\"\r\n", folder.read(copied + pair[0] + ".hwp"));
    EXPECT_FALSE(folder.exists(copied + "Debug")) << "subfolders are not copied";
    EXPECT_FALSE(work.exists("copy.bat"));
  }
}

TEST_F(FolderCopyTest, AMissingSourceFolderIsAFailedCopy) {
  run.sourceNumber = 1;
  run.projectTable[1] = {"gone", folder.file("gone"), folder.file("gone") + kSeparator + "gone.hwp"};
  run.workspacePath = folder.file("ws.hws");
  run.newName = "drive";
  deriveProjectFolders();
  EXPECT_FALSE(copyProjectFolder());
  EXPECT_FALSE(work.exists("copy.bat"));
}

TEST_F(FolderCopyTest, AnUnwritableBatchFileIsAFailedCopy) {
  makeSource("motor");
  work.makeFolder("copy.bat");  // a folder stands where the batch file goes
  run.newName = "drive";
  deriveProjectFolders();
  EXPECT_FALSE(copyProjectFolder());
  EXPECT_FALSE(folder.exists("drive"));
}

TEST(FolderCopyComplete, ComparesNamesAndSizes) {
  ScratchFolder folder;
  folder.makeFolder("a");
  folder.makeFolder("b");
  folder.write(std::string("a") + kSeparator + "x", "123");
  folder.makeFolder(std::string("a") + kSeparator + "sub");
  EXPECT_FALSE(folderCopyComplete(folder.file("a"), folder.file("b")));
  folder.write(std::string("b") + kSeparator + "x", "12");
  EXPECT_FALSE(folderCopyComplete(folder.file("a"), folder.file("b")));
  folder.write(std::string("b") + kSeparator + "x", "abc");
  EXPECT_TRUE(folderCopyComplete(folder.file("a"), folder.file("b")));
  EXPECT_FALSE(folderCopyComplete(folder.file("a"), folder.file("missing")));
  EXPECT_FALSE(folderCopyComplete(folder.file("missing"), folder.file("b")));
}

TEST(FolderCopyComplete, FindsEachOfManyFilesWhateverTheOrder) {
  ScratchFolder folder;
  folder.makeFolder("a");
  folder.makeFolder("b");
  // Names in a scrambled order; file i is i % 5 bytes long.
  auto file = [](const char* side, int i) {
    return std::string(side) + kSeparator + "f" + std::to_string(i * 7919 % 300);
  };
  auto size = [](int i) { return std::string(i * 7919 % 300 % 5, 'x'); };
  for (int i = 0; i < 300; ++i) folder.write(file("a", i), size(i));
  for (int i = 299; i > 0; --i) folder.write(file("b", i), size(i));
  folder.write(std::string("b") + kSeparator + "extra", "");
  EXPECT_FALSE(folderCopyComplete(folder.file("a"), folder.file("b")));  // f0 missing
  folder.makeFolder(file("b", 0));
  EXPECT_FALSE(folderCopyComplete(folder.file("a"), folder.file("b")));  // a folder f0
  ASSERT_TRUE(nativeSystemCalls().removeFolder(folder.file(file("b", 0)).c_str()));
  folder.write(file("b", 0), size(0));
  EXPECT_TRUE(folderCopyComplete(folder.file("a"), folder.file("b")));
  folder.write(file("b", 123), size(123) + "y");
  EXPECT_FALSE(folderCopyComplete(folder.file("a"), folder.file("b")));
}

}  // namespace
}  // namespace hwsdup
