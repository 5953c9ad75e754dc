#include "text/byte_string.h"

namespace hwsdup {

std::int32_t textLength(const ByteString& s) {
  return static_cast<std::int32_t>(s.size());
}

ByteString concatText(const ByteString& left, const ByteString& right) {
  ByteString joined;
  joined.reserve(left.size() + right.size());
  joined += left;
  joined += right;
  return joined;
}

std::int32_t findText(std::int32_t start, const ByteString& text,
                      const ByteString& pattern) {
  // Tested before the range check, so even a start of 0 or -4 comes back unchanged.
  if (pattern.empty()) return start;
  if (start < 1) return 0;
  // Last 1-based place where the pattern still fits: 2 - 3 + 1 = 0 for "abc" in "ab", which turns
  // away every start from 1 up.
  std::int64_t lastCandidate =
      static_cast<std::int64_t>(text.size()) - pattern.size() + 1;
  if (start > lastCandidate) return 0;
  std::size_t at = text.find(pattern, static_cast<std::size_t>(start - 1));
  return at == ByteString::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

ByteString midText(const ByteString& text, std::int32_t start,
                   std::int32_t length) {
  if (start < 1 || start > textLength(text) || length < 0) return ByteString();
  std::int32_t rest = textLength(text) - start + 1;
  // With "abcdef" from 5, rest is 2, so a length of 10 becomes 2.
  if (length == 0 || length > rest) length = rest;
  return text.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(length));
}

bool replaceFirst(ByteString& variable, const ByteString& pattern,
                  const ByteString& replacement) {
  return replaceFirstFrom(variable, 1, pattern, replacement) != 0;
}

std::int32_t replaceFirstFrom(ByteString& variable, std::int32_t start,
                              const ByteString& pattern,
                              const ByteString& replacement) {
  std::int32_t p = findText(start, variable, pattern);
  if (p < 1) return 0;
  variable.replace(static_cast<std::size_t>(p - 1), pattern.size(), replacement);
  // For "yy" put in at position 3 this is 5, so a search that goes on from there skips the new
  // text.
  return p + textLength(replacement);
}

ByteString charText(std::int32_t value) {
  return ByteString(1, static_cast<char>(value & 0xFF));
}

}  // namespace hwsdup
