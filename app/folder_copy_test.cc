#include "app/folder_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/new_project_check.h"
#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

// The kanji "hyou" (0x95 0x5C): its second byte is a backslash.
const std::string kHyou = "\x95\x5c";

// The paths are not in the line: it is ASCII, the same for every copy, and
// cmd reads it alike at any code page.
TEST(CopyCommandLine, TheSystemXcopyWithBothPathsFromTheEnvironment) {
  EXPECT_BYTES("\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n",
               copyCommandLine());
}

// The real copy: Wine's command interpreter and xcopy on Windows, the copy
// child on POSIX.
class FolderCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(work.path()));
  }
  void TearDown() override { std::filesystem::current_path(previous); }

  // Lists the source, claims the new folder and copies into it, as the
  // dialogue does.
  bool copyTo(const std::string& newName, Failure* failure,
              const std::vector<std::string>& batchPlaces = {}) {
    plan.newName = newName;
    if (!deriveProjectFolders(&plan, failure)) return false;
    if (!filesTheCopyBrings(plan.source.folder, &plan.copiedFiles))
      return fail(plan.source.folder, failure);
    plan.working.batchFile = batchPlaces.empty() ? work.file("copy.bat") : batchPlaces[0];
    plan.working.tempBatchFile = batchPlaces.size() > 1 ? batchPlaces[1] : "";
    if (claimNewFolder(plan.newFolder, failure) != FolderClaim::Claimed) return false;
    return copyProjectFolder(plan, failure);
  }

  void makeSource(const std::string& name) {
    folder.makeFolder(name);
    folder.write(name + kSeparator + "main.c", "int main(void) { return 0; }\n");
    folder.write(name + kSeparator + name + ".hwp", "\"" + name + "\"\r\n");
    folder.makeFolder(name + kSeparator + "Debug");
    folder.write(name + kSeparator + "Debug" + kSeparator + "out.abs", "binary");
    plan.source = {name, folder.file(name), folder.file(name + kSeparator + name + ".hwp")};
    plan.workspacePath = folder.file("ws.hws");
  }

  std::filesystem::path previous;
  ScratchFolder work;    // the working folder, where copy.bat goes
  ScratchFolder folder;  // the workspace folder
  DuplicationPlan plan;
};

TEST_F(FolderCopyTest, CopiesTheFolderOwnFilesAndRemovesTheBatchFile) {
  const std::string names[][2] = {
      {"motor", "drive"},
      {"my motor", "new & 100% ^!"},
      {kHyou + "motor", kHyou + "drive"},
  };
  for (const auto& pair : names) {
    makeSource(pair[0]);
    Failure failure;
    EXPECT_TRUE(copyTo(pair[1], &failure)) << pair[1] << " " << failure.path;
    const std::string copied = pair[1] + kSeparator;
    EXPECT_BYTES("int main(void) { return 0; }\n", folder.read(copied + "main.c"));
    EXPECT_BYTES("\"" + pair[0] + "\"\r\n", folder.read(copied + pair[0] + ".hwp"));
    EXPECT_FALSE(folder.exists(copied + "Debug")) << "subfolders are not copied";
    EXPECT_FALSE(work.exists("copy.bat"));
  }
}

// The command interpreter expands a defined variable's name between
// percent signs in its command line: the batch file's own path must not be
// in it.
TEST_F(FolderCopyTest, ABatchFileInAFolderWhosePathHoldsAVariableNameRuns) {
  makeSource("motor");
  work.makeFolder("a%PATH%b");
  const std::string batchFile = work.file("a%PATH%b") + kSeparator + "copy.bat";
  Failure failure;
  EXPECT_TRUE(copyTo("drive", &failure, {batchFile})) << failure.path << " " << failure.reason;
  EXPECT_BYTES("int main(void) { return 0; }\n",
               folder.read(std::string("drive") + kSeparator + "main.c"));
  EXPECT_FALSE(testing_support::pathExists(batchFile));
}

TEST_F(FolderCopyTest, AMissingSourceFolderIsAFailedCopy) {
  plan.source = {"gone", folder.file("gone"), folder.file("gone") + kSeparator + "gone.hwp"};
  plan.workspacePath = folder.file("ws.hws");
  Failure failure;
  EXPECT_FALSE(copyTo("drive", &failure));
  EXPECT_EQ(folder.file("gone"), failure.path);
  EXPECT_FALSE(work.exists("copy.bat"));
}

// "copy.bat" is a lock: one that is there (another run's, or the user's own
// file) is waited for for 5 s, then named and left as it is.
TEST_F(FolderCopyTest, AnExistingBatchFileIsWaitedForThenNamedAndKept) {
  testing_support::FakeConsole console;  // records the waits instead
  makeSource("motor");
  work.write("copy.bat", "echo the user's own batch file\r\n");
  ScratchFolder temp;  // the second place is not tried for a file in the way
  Failure failure;
  EXPECT_FALSE(copyTo("drive", &failure, {work.file("copy.bat"), temp.file("copy.bat")}));
  EXPECT_EQ(work.file("copy.bat"), failure.path);
  EXPECT_BYTES(kReasonInTheWay, failure.reason);
  EXPECT_BYTES("echo the user's own batch file\r\n", work.read("copy.bat"));
  EXPECT_FALSE(temp.exists("copy.bat"));
  EXPECT_EQ(std::vector<std::uint32_t>(50, 100), console.sleeps());

  work.makeFolder("other");
  work.makeFolder(std::string("other") + kSeparator + "copy.bat");  // not a file: no wait
  failure = Failure();
  plan.working = {};
  plan.working.batchFile = work.file(std::string("other") + kSeparator + "copy.bat");
  EXPECT_FALSE(copyProjectFolder(plan, &failure));
  EXPECT_EQ(work.file(std::string("other") + kSeparator + "copy.bat"), failure.path);
}

// Names whose last character has the second byte 0x5C, the byte of the
// backslash: "kinou", "ichiranhyou" and "so". A folder listing that took
// that byte for a separator would list the parent folder instead, with the
// neighbour whose name starts with the same bytes.
TEST(FolderCopyOfJapaneseNames, NamesEndingInA5CSecondByteAsSourceAndAsCopy) {
  const std::string names[] = {"\x8b\x40\x94\x5c", "\x88\xea\x97\x97\x95\x5c", "\x83\x5c"};
  int round = 0;
  for (const std::string& name : names) {
    for (bool asSource : {true, false}) {
      for (bool neighbour : {false, true}) {
        SCOPED_TRACE(testing_support::hexBytes(name) + (asSource ? " as source" : " as copy") +
                     (neighbour ? ", with a neighbour" : ""));
        ScratchFolder place;
        const std::string source = asSource ? name : "motor" + std::to_string(++round);
        const std::string copy = asSource ? "copy" + std::to_string(++round) : name;
        place.makeFolder(source);
        place.write(source + kSeparator + "main.c", "int main(void) { return 0; }\n");
        place.write(source + kSeparator + "a.hwp", "\"a\"\r\n");
        if (neighbour) place.write(name + "_old.txt", "beside the folder, not in it");
        const std::string from = place.file(source), to = place.file(copy);
        Failure failure;
        ASSERT_EQ(FolderClaim::Claimed, claimNewFolder(to, &failure));
        DuplicationPlan plan;
        plan.source.folder = from;
        plan.newFolder = to;
        plan.working.batchFile = place.file("copy.bat");
        ASSERT_TRUE(filesTheCopyBrings(from, &plan.copiedFiles));
        EXPECT_TRUE(copyProjectFolder(plan, &failure)) << failure.path;
        const std::vector<FolderEntry>& wanted = plan.copiedFiles;
        EXPECT_EQ(2u, wanted.size()) << "the source's own two files, not its neighbours";
        EXPECT_BYTES("\"a\"\r\n", place.read(copy + kSeparator + "a.hwp"));
        EXPECT_TRUE(folderCopyComplete(wanted, to));
        // The copy without one file, as when a file of the source was held open.
        ASSERT_TRUE(nativeSystemCalls().deleteFile(place.file(copy + kSeparator + "main.c").c_str()));
        EXPECT_FALSE(folderCopyComplete(wanted, to, &failure));
        EXPECT_EQ(place.file(copy + kSeparator + "main.c"), failure.path);
        EXPECT_BYTES(kReasonNotCopied, failure.reason);
      }
    }
  }
}

TEST(FolderCopyComplete, ComparesNamesAndSizes) {
  ScratchFolder folder;
  folder.makeFolder("a");
  folder.makeFolder("b");
  folder.write(std::string("a") + kSeparator + "x", "123");
  folder.makeFolder(std::string("a") + kSeparator + "sub");
  std::vector<FolderEntry> wanted;
  ASSERT_TRUE(filesTheCopyBrings(folder.file("a"), &wanted));
  ASSERT_EQ(1u, wanted.size());  // not the subfolder
  EXPECT_FALSE(folderCopyComplete(wanted, folder.file("b")));
  folder.write(std::string("b") + kSeparator + "x", "12");
  EXPECT_FALSE(folderCopyComplete(wanted, folder.file("b")));
  folder.write(std::string("b") + kSeparator + "x", "abc");
  EXPECT_TRUE(folderCopyComplete(wanted, folder.file("b")));
  EXPECT_FALSE(folderCopyComplete(wanted, folder.file("missing")));
  EXPECT_FALSE(filesTheCopyBrings(folder.file("missing"), &wanted));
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
  std::vector<FolderEntry> wanted;
  ASSERT_TRUE(filesTheCopyBrings(folder.file("a"), &wanted));
  EXPECT_FALSE(folderCopyComplete(wanted, folder.file("b")));  // f0 missing
  folder.makeFolder(file("b", 0));
  EXPECT_FALSE(folderCopyComplete(wanted, folder.file("b")));  // a folder f0
  ASSERT_TRUE(nativeSystemCalls().removeFolder(folder.file(file("b", 0)).c_str()));
  folder.write(file("b", 0), size(0));
  EXPECT_TRUE(folderCopyComplete(wanted, folder.file("b")));
  folder.write(file("b", 123), size(123) + "y");
  EXPECT_FALSE(folderCopyComplete(wanted, folder.file("b")));
}

}  // namespace
}  // namespace hwsdup
