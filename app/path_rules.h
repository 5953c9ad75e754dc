// How the tool reads Windows paths and names as bytes in the ANSI code page.
//
// The second byte of a double-byte character may be 0x5C, the byte of the
// backslash (as in "hyou", 0x95 0x5C), so a separator is only ever decided
// by walking the path from its start with the lead-byte rule.
#ifndef HWSDUP_APP_PATH_RULES_H
#define HWSDUP_APP_PATH_RULES_H

#include "text/byte_string.h"

namespace hwsdup {

// Both separators of Windows paths, as single bytes. Only for a byte known
// to start a character; see folderOf.
inline bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

// The folder that holds `path`: its bytes up to and including the last
// path separator (never the second byte of a double-byte character); empty,
// meaning the current folder, when there is none.
ByteString folderOf(const ByteString& path);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PATH_RULES_H
