// Reading the one-line folder copy batch file where no command interpreter
// runs batch files: the line must be exactly
//   xcopy "FROM" "TO\"  followed by CR LF
// with every percent sign doubled, as the tool writes it; " /E /I" may
// stand before the CR LF, for a copy of the whole tree.
#ifndef HWSDUP_PLATFORM_COPY_LINE_H
#define HWSDUP_PLATFORM_COPY_LINE_H

#include <string>

namespace hwsdup {

// On success sets the two paths with "%%" read as "%"; `to` keeps its final
// backslash; `wholeTree`, when given, tells whether " /E /I" stood there.
// Any other form of line gives false.
bool parseCopyLine(const std::string& content, std::string* from,
                   std::string* to, bool* wholeTree = nullptr);

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_COPY_LINE_H
