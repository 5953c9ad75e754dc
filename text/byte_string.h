// Byte strings: counted bytes in the ANSI code page, with 1-based positions.
// Every operation works on bytes and knows nothing of characters, and
// out-of-range positions give 0 or an empty result.
#ifndef HWSDUP_TEXT_BYTE_STRING_H
#define HWSDUP_TEXT_BYTE_STRING_H

#include <cstdint>
#include <string>

namespace hwsdup {

// std::string is counted, may hold any byte and keeps a zero after its last
// byte, so c_str() can go straight to a system call.
using ByteString = std::string;

std::int32_t textLength(const ByteString& s);
ByteString concatText(const ByteString& left, const ByteString& right);
// Position of the first `pattern` in `text` at or after `start`, or 0. An
// empty pattern gives `start` itself.
std::int32_t findText(std::int32_t start, const ByteString& text,
                      const ByteString& pattern);
// Up to `length` bytes from `start`; a length of 0 means to the end, and a
// negative one gives the empty string.
ByteString midText(const ByteString& text, std::int32_t start,
                   std::int32_t length);
// Replaces the first `pattern` in `variable`; false when there is none.
bool replaceFirst(ByteString& variable, const ByteString& pattern,
                  const ByteString& replacement);
// Replaces the first `pattern` at or after `start`. Returns the position
// just past the replacement, or 0 when there was no match.
std::int32_t replaceFirstFrom(ByteString& variable, std::int32_t start,
                              const ByteString& pattern,
                              const ByteString& replacement);
ByteString charText(std::int32_t value);

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_BYTE_STRING_H
