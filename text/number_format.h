// Numbers as text: up to 15 significant digits, fixed notation for moderate
// magnitudes and scientific notation otherwise.
#ifndef HWSDUP_TEXT_NUMBER_FORMAT_H
#define HWSDUP_TEXT_NUMBER_FORMAT_H

#include "text/byte_string.h"

namespace hwsdup {

// "inf", "-inf" and "nan" for the values that have no digits.
ByteString numberToText(double value);

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_NUMBER_FORMAT_H
