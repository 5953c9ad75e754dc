// Reading the one-line folder copy batch file where no command interpreter
// runs batch files. The line must be exactly
//   "%HWSDUP_XCOPY%" /y "%HWSDUP_FROM%" "%HWSDUP_TO%\" <nul  and CR LF
// with " /E /I" before the " <nul" for a copy of the whole tree, and the
// paths are the values of those names in the batch file's environment, as
// shellOpen gives it.
#ifndef HWSDUP_PLATFORM_COPY_LINE_H
#define HWSDUP_PLATFORM_COPY_LINE_H

#include <string>
#include <vector>

namespace hwsdup {

// `environment` holds NAME=value entries, as a process's environment does.
// On success sets the two paths; `to` gets the backslash the line puts
// after it; `wholeTree`, when given, tells whether " /E /I" stood there.
// Any other line, or a name that is missing, empty or holds a control byte
// or a double quote (the line would not give it whole), gives false.
bool parseCopyLine(const std::string& content, const std::vector<std::string>& environment,
                   std::string* from, std::string* to, bool* wholeTree = nullptr);

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_COPY_LINE_H
