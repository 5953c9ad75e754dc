// Numbers as text: up to 15 significant digits, fixed notation for moderate
// magnitudes and scientific notation otherwise.
#ifndef HWSDUP_TEXT_NUMBER_FORMAT_H
#define HWSDUP_TEXT_NUMBER_FORMAT_H

#include <cstdint>

#include "text/byte_string.h"

namespace hwsdup {

struct DecimalDigits {
  char digits[15];        // '0' to '9'
  std::int32_t point = 0; // value = +-0.d1d2... x 10^point
  bool negative = false;
};

// The 15 significant digits of a finite value, rounded on the 15th.
DecimalDigits decimalDigits(double value);

// "inf", "-inf" and "nan" for the values that have no digits.
ByteString numberToText(double value);

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_NUMBER_FORMAT_H
