#include "text/number_format.h"

#include <cmath>
#include <cstdint>

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr int kDigits = 15;
// The doubles nearest to 0.999999999999999 and 9.99999999999999: the value is
// scaled until it lies between them.
constexpr double kScaleUpBelow = 0.999999999999999;
constexpr double kScaleDownFrom = 9.99999999999999;

ByteString exponentText(std::int32_t exponent) {
  char buffer[16];
  int length = sys().formatInteger(buffer, exponent);
  if (length < 0) length = 0;
  return ByteString(buffer, static_cast<std::size_t>(length));
}

struct DecimalDigits {
  char digits[kDigits];    // '0' to '9'
  std::int32_t point = 0;  // value = +-0.d1d2... x 10^point
  bool negative = false;
};

// The 15 significant digits of a finite value, rounded on the 15th.
DecimalDigits decimalDigits(double value) {
  DecimalDigits out;
  if (value == 0) {
    for (char& d : out.digits) d = '0';
    return out;
  }
  if (value < 0) {
    out.negative = true;
    value = -value;
  }
  out.point = 1;
  while (value < kScaleUpBelow) {
    value *= 10;
    --out.point;
  }
  while (value >= kScaleDownFrom) {
    value /= 10;
    ++out.point;
  }
  int digit[kDigits];
  for (int i = 0; i < kDigits; ++i) {
    digit[i] = static_cast<int>(std::floor(value));
    value = (value - digit[i]) * 10;
  }
  if (value >= 5) {
    for (int i = kDigits - 1; i >= 0; --i) {
      if (digit[i] == 9) {
        digit[i] = 0;
        continue;
      }
      ++digit[i];
      break;
    }
  }
  for (int i = 0; i < kDigits; ++i)
    out.digits[i] = static_cast<char>('0' + digit[i]);
  return out;
}

}  // namespace

ByteString numberToText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  DecimalDigits d = decimalDigits(value);
  ByteString text = d.negative ? "-" : "";
  if (d.point > kDigits || d.point < -3) {
    text += d.digits[0];
    text += '.';
    text.append(d.digits + 1, kDigits - 1);
    text += 'e';
    // wsprintfA has no "+" flag, so the plus sign is added here.
    if (d.point > kDigits) text += '+';
    text += exponentText(d.point - 1);
    return text;
  }
  int written = 0;
  if (d.point >= 1) {
    text.append(d.digits, static_cast<std::size_t>(d.point));
    text += '.';
    written = d.point;
  } else {
    text += "0.";
    text.append(static_cast<std::size_t>(-d.point), '0');
  }
  text.append(d.digits + written, static_cast<std::size_t>(kDigits - written));
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace hwsdup
