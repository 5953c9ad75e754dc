// Folder and project names that a command interpreter would read as more
// than text. Either the batch file is exactly the one xcopy line and its
// environment gives both paths back whole as single arguments, or the run
// is refused before anything is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run_sequence.h"
#include "platform/copy_line.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::RunOutcome;
using testing_support::runDialogueWith;
using testing_support::ScratchFolder;

std::string batchSeen;
std::vector<std::string> environmentSeen;
int batchesSeen = 0;

// Records the batch file the shell is asked to open and the paths it puts
// in the batch file's environment, then opens it.
bool recordingShellOpen(const char* file, const char* from, const char* to, SysHandle* process) {
  batchSeen = testing_support::readFileBytes(file);
  environmentSeen = {"HWSDUP_XCOPY=xcopy", std::string("HWSDUP_FROM=") + from,
                     std::string("HWSDUP_TO=") + to};
  ++batchesSeen;
  return nativeSystemCalls().shellOpen(file, from, to, process);
}

const char* const kHostile[] = {
    "a&b", "a|b", "a<b", "a>b", "a^b", "100%", "%PATH%", "a!b!", "a b",
    "a\"b", "a\rb", "a\nb", "a\tb", "a\x1b" "b", "a\x7f" "b", "&& del x",
};

bool unquotable(const std::string& text) {
  for (char c : text)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

// A new name is also refused when Windows cannot hold it (these are ASCII).
bool refusedAsNewName(const std::string& name) {
  return unquotable(name) || name.find_first_of("\\/:*?<>|") != std::string::npos;
}

// Windows takes no < > or | in a file name; POSIX takes all of these.
bool fileSystemHolds(const std::string& name) {
#ifdef _WIN32
  return name.find_first_of("<>|") == std::string::npos;
#else
  (void)name;
  return true;
#endif
}

class BatchInjectionTest : public ::testing::Test {
 protected:
  // A workspace whose one project "src" lives in the folder `sourceFolder`.
  // Where the file system cannot hold that name, the folder is missing.
  void layOut(const std::string& sourceFolder) {
    folder.makeFolder(sourceFolder);
    const std::string projectFolder = folder.file(sourceFolder);
    if (testing_support::pathExists(projectFolder))
      folder.write(sourceFolder + kSeparator + "src.hwp", "\"src\"\r\n");
    folder.write("ws.hws", "[PROJECTS]\r\n\"src\" \"" + projectFolder + "\" \"" + projectFolder +
                               kSeparator + "src.hwp\" 0 \r\n[INFORMATION]\r\n");
  }
  RunOutcome duplicate(const std::string& newName) {
    batchSeen.clear();
    batchesSeen = 0;
    before = folder.read("ws.hws");
    return runDialogueWith(folder.file("ws.hws") + "\r\n1\r\n" + newName + "\r\n", work.path(),
                           [] { sys().shellOpen = recordingShellOpen; });
  }
  // The batch, when there was one, is one line that gives both paths back.
  void expectOneLine(const std::string& from, const std::string& to) {
    ASSERT_EQ(1, batchesSeen);
    std::string readFrom, readTo;
    ASSERT_TRUE(parseCopyLine(batchSeen, environmentSeen, &readFrom, &readTo))
        << testing_support::hexBytes(batchSeen);
    EXPECT_EQ(from, readFrom);
    EXPECT_EQ(to + "\\", readTo);
    EXPECT_EQ(1, std::count(batchSeen.begin(), batchSeen.end(), '\n'));
  }
  void expectRefused(const RunOutcome& outcome) {
    EXPECT_EQ(0, batchesSeen);
    EXPECT_EQ(kExitDone, outcome.exitCode);
    EXPECT_NE(std::string::npos, outcome.output.find(kBadCharacters + "\r\n"));
    EXPECT_BYTES(before, folder.read("ws.hws"));
    EXPECT_FALSE(work.exists("copy.bat"));
  }
  // Registered with exactly the new project's line when the file system can
  // hold both folders; otherwise `failure`, with the workspace as it was.
  void expectOutcome(const RunOutcome& outcome, bool copies, const std::string& newName,
                     const ByteString& failure) {
    std::string expected = before;
    if (copies) {
      EXPECT_EQ(kExitDone, outcome.exitCode);
      const std::string to = folder.file(newName);
      expected.insert(expected.find("[INFORMATION]"),
                      "\"" + newName + "\" \"" + to + "\" \"" + to + kSeparator + "src.hwp\" 0 \r\n");
    } else {
      EXPECT_EQ(kExitFailed, outcome.exitCode);
      EXPECT_TRUE(testing_support::endsWith(outcome.output, failure + "\r\n"));
    }
    EXPECT_BYTES(expected, folder.read("ws.hws"));
    EXPECT_FALSE(work.exists("copy.bat"));
  }

  ScratchFolder work, folder;
  std::string before;
};

TEST_F(BatchInjectionTest, HostileNewNames) {
  layOut("src");
  for (const char* name : kHostile) {
    // An LF ends the answer: such a name cannot be typed.
    if (std::string(name).find('\n') != std::string::npos) continue;
    SCOPED_TRACE(testing_support::hexBytes(name));
    RunOutcome outcome = duplicate(name);
    if (refusedAsNewName(name)) {
      expectRefused(outcome);
      continue;
    }
    // A folder the file system cannot hold is never made: no batch file.
    if (fileSystemHolds(name)) expectOneLine(folder.file("src"), folder.file(name));
    expectOutcome(outcome, fileSystemHolds(name), name, kCopyFailed);
  }
}

TEST_F(BatchInjectionTest, HostileSourceFolders) {
  int copies = 0;
  for (const char* name : kHostile) {
    // A project line cannot carry a double quote or an LF inside a value:
    // the folder read back is another one, and no unquotable path results.
    if (std::string(name).find_first_of("\"\n") != std::string::npos) continue;
    SCOPED_TRACE(testing_support::hexBytes(name));
    const std::string sourceFolder = std::string("s ") + name;
    const std::string newName = "copy" + std::to_string(++copies);
    layOut(sourceFolder);
    RunOutcome outcome = duplicate(newName);
    if (unquotable(name)) {
      expectRefused(outcome);
      continue;
    }
    // A source folder the file system cannot hold has no project file to
    // read, which is found before anything is written.
    if (fileSystemHolds(name)) expectOneLine(folder.file(sourceFolder), folder.file(newName));
    expectOutcome(outcome, fileSystemHolds(name), newName, kProjectFileFailed);
  }
}

}  // namespace
}  // namespace hwsdup
