// Console output and prompted input.
#ifndef HWSDUP_TEXTIO_CONSOLE_H
#define HWSDUP_TEXTIO_CONSOLE_H

#include "text/byte_string.h"

namespace hwsdup {

// Takes the standard output and input handles; called once at start-up. It
// also empties this process's own buffer of input read ahead (what the
// system still holds, such as typed lines not yet read, stays).
void initConsole();

// Writes the text, code page 932 bytes: to a pipe or a file exactly as
// they are; to a console converted, so that it reads right at any console
// code page (see writeConsole in platform/platform.h).
void printText(const ByteString& text);
// Writes the text joined with CR LF, in one write.
void printLine(const ByteString& text);

enum class PromptResult { Answered, InputEnded };

// Prints the prompt and reads one line into the targets of inputTargetList,
// one comma-separated item each; an item that starts with a double quote
// keeps the commas before its closing double quote. A wrong number of
// items is reported and the prompt shown again. Every byte of the line but
// its line end reaches the targets, a zero byte too. Ends with InputEnded when standard input has no
// more lines. An answer typed on a console arrives as code page 932,
// whatever the console's code page.
PromptResult promptInput(const ByteString& prompt);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_CONSOLE_H
