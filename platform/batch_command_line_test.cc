// The command line that starts copy.bat, and the folder it starts in: in
// the batch file's own folder by its name alone, so that the interpreter
// expands nothing of the path; a share's batch file by its whole path,
// from the system folder.
#include "platform/batch_command_line.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

const std::string kInterpreter = "C:\\WINDOWS\\system32\\cmd.exe";
const std::string kSystemFolder = "C:\\WINDOWS\\system32";

TEST(BatchCommandLine, ALocalBatchFileByItsNameAShareOneByItsWholePath) {
  const std::string run = "\"" + kInterpreter + "\" /d /v:off /c \"";
  const struct {
    const char* what;
    std::string batchPath, commandLine, workingFolder;
  } cases[] = {
      {"a local folder", "C:\\ws01\\copy.bat", run + ".\\copy.bat\"", "C:\\ws01\\"},
      {"either separator", "C:/ws01/copy.bat", run + ".\\copy.bat\"", "C:/ws01/"},
      // The variable's name stays in the folder, which is no part of the
      // command line.
      {"a variable's name in the path", "C:\\a%PATH%b\\copy.bat", run + ".\\copy.bat\"",
       "C:\\a%PATH%b\\"},
      // The second byte of "hyou" (0x95 0x5C) is no separator.
      {"a double-byte name", "C:\\\x95\x5C\\copy\x95\x5C.bat", run + ".\\copy\x95\x5C.bat\"",
       "C:\\\x95\x5C\\"},
      {"no folder", "copy.bat", run + ".\\copy.bat\"", ""},
      {"a share's folder", "\\\\server\\tools\\copy.bat",
       run + "\\\\server\\tools\\copy.bat\"", kSystemFolder},
      {"a share's folder with slashes", "//server/tools/copy.bat",
       run + "//server/tools/copy.bat\"", kSystemFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string workingFolder = "unset";
    EXPECT_BYTES(c.commandLine,
                 batchCommandLine(kInterpreter, c.batchPath, kSystemFolder, &workingFolder));
    EXPECT_BYTES(c.workingFolder, workingFolder);
  }
}

}  // namespace
}  // namespace hwsdup
