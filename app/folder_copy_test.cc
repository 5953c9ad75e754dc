#include "app/folder_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/new_project_check.h"
#include "app/run_state.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

// The kanji "hyou" (0x95 0x5C): its second byte is a backslash.
const std::string kHyou = "\x95\x5c";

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

}  // namespace
}  // namespace hwsdup
