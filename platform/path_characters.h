// Paths as bytes in the ANSI code page, walked character by character.
//
// The second byte of a double-byte character may be 0x5C, the byte of the
// backslash ("hyou" is 0x95 0x5C), or 0x7C, that of the vertical bar ("po"
// is 0x83 0x7C). So a byte is only taken for a separator where a character
// starts, walking from the first byte with the lead-byte rule of
// platform/code_page.h. The backends and the tool's own path rules share
// this one rule.
#ifndef HWSDUP_PLATFORM_PATH_CHARACTERS_H
#define HWSDUP_PLATFORM_PATH_CHARACTERS_H

#include <cstddef>
#include <string_view>

namespace hwsdup {

// Both separators of Windows paths, as single bytes. Only for a byte known
// to start a character.
inline bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

// Where the character that starts at `at` ends: past its second byte for a
// lead byte that has one, past `at` otherwise.
std::size_t characterEnd(std::string_view text, std::size_t at);

// Where the last character of `text` starts; 0 for an empty text.
std::size_t lastCharacterStart(std::string_view text);

// Whether the last character of `path` is a separator.
bool endsWithSeparator(std::string_view path);

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_PATH_CHARACTERS_H
