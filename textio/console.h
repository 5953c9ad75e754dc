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

// Text read from a file (a project's name, a line of a project file) as
// the console is to show it: each control byte below 0x20 but the tab
// becomes "?", so that an ESC, a BEL or a BS in "mo\x1Btor" cannot move
// the cursor or ring the bell ("mo?tor"). Such text has no line end. The
// tool's own texts need none of this.
ByteString shownAsRead(const ByteString& text);

// Prints the prompt and reads one typed line into *answer, every byte of
// it but its line end (a zero byte too). An answer with a comma outside
// double quotes is reported and asked again: "a,b" is, "\"C:\\a,b\\ws.hws\""
// is not. False when standard input has no more lines. An answer typed on
// a console arrives as code page 932, whatever the console's code page,
// and the console shows it; an answer from a pipe or a file is printed
// after the prompt, with CR LF, as the console would have shown it.
bool readAnswer(const ByteString& prompt, ByteString* answer);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_CONSOLE_H
