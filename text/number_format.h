// Numbers as text and text as numbers. Numbers are written with up to 15
// significant digits, in fixed notation for moderate magnitudes and in
// scientific notation otherwise.
#ifndef HWSDUP_TEXT_NUMBER_FORMAT_H
#define HWSDUP_TEXT_NUMBER_FORMAT_H

#include "text/byte_string.h"

namespace hwsdup {

// "inf", "-inf" and "nan" for the values that have no digits.
ByteString numberToText(double value);

// The leading decimal, "&H" hexadecimal or "&O" octal number of a text, or
// 0: "12abc" is 12, "&hff" is 255, "abc" is 0.
double textToNumber(const char* text);

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_NUMBER_FORMAT_H
