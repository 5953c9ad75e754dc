// The tool's own texts. They live as Shift-JIS bytes in messages.inc, the one
// place that holds Japanese text.
#ifndef HWSDUP_TEXT_MESSAGES_H
#define HWSDUP_TEXT_MESSAGES_H

#include <cstddef>

#include "text/byte_string.h"

namespace hwsdup {

// The bytes of a string literal, without the zero the compiler adds after
// them; a zero written inside the literal counts.
template <std::size_t N>
constexpr std::size_t literalLength(const char (&)[N]) {
  return N - 1;
}

// The length comes from the literal itself. The count written beside it
// must agree: a hex escape swallows the hex digits after it, so a literal
// that lost a split between "\x83" and "F" is caught here.
#define HWSDUP_MESSAGE(name, bytes, count)                             \
  static_assert(literalLength(bytes) == (count),                      \
                #name ": the literal is not as long as its count says"); \
  inline const ByteString name(bytes, literalLength(bytes));
#include "text/messages.inc"
#undef HWSDUP_MESSAGE

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_MESSAGES_H
