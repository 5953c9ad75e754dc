// The destinations of console input, and the reading of a number from an
// answer.
#ifndef HWSDUP_TEXTIO_INPUT_TARGETS_H
#define HWSDUP_TEXTIO_INPUT_TARGETS_H

#include <array>
#include <cstdint>
#include <string_view>

#include "text/byte_string.h"

namespace hwsdup {

// One destination of console input: a text that takes an answer's item.
// An empty one ends the list.
struct InputTarget {
  ByteString* text = nullptr;
};

// The list of promptInput: up to 31 targets and the
// empty entry after the last.
using InputTargetList = std::array<InputTarget, 32>;
extern InputTargetList inputTargetList;

// Sets the list to the single target given.
void setSingleTarget(ByteString& text);
// Number of targets before the ending entry.
int inputTargetCount();

// Stores one item into the target, every byte of it (a zero byte too).
void storeField(std::string_view item, const InputTarget& target);

// The leading decimal, "&H" hexadecimal or "&O" octal number of a text, or 0.
double textToNumber(const char* text);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_INPUT_TARGETS_H
