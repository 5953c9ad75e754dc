// The command line that has the command interpreter run a batch file, and
// the folder it is started in. Bytes in the tool's code page.
#ifndef HWSDUP_PLATFORM_BATCH_COMMAND_LINE_H
#define HWSDUP_PLATFORM_BATCH_COMMAND_LINE_H

#include <string>

namespace hwsdup {

// The interpreter expands a variable's name between percent signs anywhere
// in its command line (C:\a%PATH%b\copy.bat), so it is started in the batch
// file's folder and given the name alone, after ".\", which keeps
// "copy.bat" from being read as its own COPY: C:\ws01\copy.bat gives
// "C:\WINDOWS\system32\cmd.exe" /d /v:off /c ".\copy.bat", started in C:\ws01:
// /d keeps the registry's AutoRun command from running first, /v:off a
// '!' in a path from being read as a variable.
// It cannot work in a share's folder (\\server\tools\): such a batch file
// is given by its whole path, and the interpreter starts in
// `systemFolder`. `*workingFolder` is empty for a path with no folder.
std::string batchCommandLine(const std::string& interpreter, const std::string& batchPath,
                             const std::string& systemFolder, std::string* workingFolder);

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_BATCH_COMMAND_LINE_H
