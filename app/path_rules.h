// How the tool reads Windows paths and names as bytes in the ANSI code page.
//
// The second byte of a double-byte character may be 0x5C, the byte of the
// backslash (as in "hyou", 0x95 0x5C), or 0x7C, that of the vertical bar
// (as in "po", 0x83 0x7C). So a path or a name is only ever looked at
// character by character, walking from its first byte with the lead-byte
// rule of platform/path_characters.h; no byte is tested on its own.
#ifndef HWSDUP_APP_PATH_RULES_H
#define HWSDUP_APP_PATH_RULES_H

#include <string_view>

#include "platform/path_characters.h"
#include "text/byte_string.h"

namespace hwsdup {

// How many characters `text` holds: a double-byte character counts once.
std::size_t characterCount(const ByteString& text);

// Whether a character starts at `at` and is a path separator.
bool isSeparatorAt(const ByteString& path, std::size_t at);

// The separator that `path` uses last; a backslash when it has none.
char separatorUsedBy(const ByteString& path);

// Whether a path that a project file's field names ends at `at`, a
// character's start: at the field's end, a double quote (also the ^" that
// stands for one inside an option string), a blank, a tab, a comma or a
// semicolon. "-library=C:\ws\a.lib,C:\ws\b.lib" names two paths.
bool pathEndsAt(std::string_view field, std::size_t at);

// The folder without one separator at its end ("...\motor\" is the folder
// "...\motor"); a root ("C:\", "\") keeps it, and so does a folder that
// ends in two.
ByteString withoutTrailingSeparator(const ByteString& folder);

// The folder that holds `path`: its bytes up to and including the last
// path separator; empty, meaning the current folder, when there is none.
ByteString folderOf(const ByteString& path);

// The answer without one pair of double quotes around the whole of it, as
// Explorer's "copy as path" and a file dropped on the console give it;
// blanks outside the pair go with it.
ByteString withoutSurroundingQuotes(const ByteString& answer);

// The workspace path that the answer names, as Windows resolves it: the
// answer without one pair of double quotes around the whole of it (a path
// cannot hold a double quote: the pair comes from pasting), and without the
// blanks and tabs at its end, which Windows drops when it opens the file.
// Nothing from a zero byte on is read.
ByteString workspacePathOfAnswer(const ByteString& answer);

// Equal as Windows compares names (NTFS, FAT): each character upper-cased
// as the system folds it (platform/code_page.h: ASCII, full-width
// Latin, Greek and Cyrillic letters, on Windows every letter that
// CharUpperBuffW knows), then byte for byte. So "Motor" and "motor" are one
// name, and so are full-width a and A (0x82 0x81, 0x82 0x60); a second
// byte that looks like an ASCII letter is never folded.
bool sameNameAsWindows(const ByteString& a, const ByteString& b);

// Equal as Windows compares paths: as names, and "\" and "/" the same.
bool samePathAsWindows(const ByteString& a, const ByteString& b);

// Whether Windows can hold `name` as a file or folder name: none of
// \ / : * ? < > | ", no control byte, not ending in a blank or a dot, not
// ending inside a double-byte character, and not a device name. Windows
// reads a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in
// any case) in the part before the first dot, blanks at its end dropped:
// "nul", "nul.txt" and "nul .txt" are all the device.
bool windowsCanHoldName(const ByteString& name);

// Whether `path` ends in `extension`, a dot and ASCII letters (".hws"), in
// any letter case, as Windows matches an extension: "WS01.HWS" from a FAT
// copy and the short name "WORK~1.HWS" do, "ws01.hws.bak" does not.
bool endsInExtension(const ByteString& path, const ByteString& extension);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PATH_RULES_H
