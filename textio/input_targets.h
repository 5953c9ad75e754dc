// Typed destinations of console and file input, and the conversion of one
// item of text into such a destination.
#ifndef HWSDUP_TEXTIO_INPUT_TARGETS_H
#define HWSDUP_TEXTIO_INPUT_TARGETS_H

#include <array>
#include <cstdint>
#include <string_view>
#include <variant>

#include "text/byte_string.h"

namespace hwsdup {

// What a destination is; the two codes of a pair behave the same.
enum TypeCode : std::int32_t {
  kInt8 = 1, kInt8Alt = 2,
  kInt16 = 3, kInt16Alt = 4,
  kInt32 = 5, kInt32Alt = 6,
  kInt64 = 7, kInt64Alt = 8,
  kSingle = 9,
  kDouble = 10,
  kText = 11,
};

using InputDestination =
    std::variant<std::monostate, std::int8_t*, std::int16_t*, std::int32_t*,
                 std::int64_t*, float*, double*, ByteString*>;

struct InputTarget {
  InputDestination destination;  // empty: the end of the list
  std::int32_t typeCode = 0;
};

// The list of promptInput: up to 31 targets and the
// empty entry after the last.
using InputTargetList = std::array<InputTarget, 32>;
extern InputTargetList inputTargetList;

// Sets the list to the single target given.
void setSingleTarget(ByteString& text);
// Number of targets before the ending entry.
int inputTargetCount();

// Stores one item by the target's type code: a text target takes all its
// bytes, a number is read up to its first zero byte. A code the table does
// not know stores nothing.
void storeField(std::string_view item, const InputTarget& target);

// The leading decimal, "&H" hexadecimal or "&O" octal number of a text, or 0.
double textToNumber(const char* text);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_INPUT_TARGETS_H
