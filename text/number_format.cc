#include "text/number_format.h"

#include <cmath>
#include <cstdint>

#include <string>

namespace hwsdup {
namespace {

constexpr int kDigits = 15;
// The doubles nearest to 0.999999999999999 and 9.99999999999999: the value is
// scaled until it lies between them.
constexpr double kScaleUpBelow = 0.999999999999999;
constexpr double kScaleDownFrom = 9.99999999999999;

// The exponent zero-padded to three characters, its sign counted: 7 is
// "007", -7 is "-07". The plus sign of a positive one is the caller's.
ByteString exponentText(std::int32_t exponent) {
  const bool negative = exponent < 0;
  ByteString digits = std::to_string(negative ? -static_cast<std::int64_t>(exponent)
                                              : static_cast<std::int64_t>(exponent));
  const std::size_t width = negative ? 2 : 3;
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

struct DecimalDigits {
  char digits[kDigits];    // '0' to '9'
  std::int32_t point = 0;  // value = +-0.d1d2... x 10^point
  bool negative = false;
};

// The 15 significant digits of a finite value, rounded on the 15th.
DecimalDigits decimalDigits(double value) {
  DecimalDigits out;
  // Zero must leave here, since multiplying it by 10 would never end the scaling loop. -0.0 also
  // compares equal to 0 and so gets no sign.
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
  // What is left holds the sixteenth digit. 9.99999999999999 was scaled to just under 1, giving 0
  // and fourteen nines; the carry makes that 1 and fourteen zeros, and with point 2 the text is
  // "10".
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

namespace {

bool isDigitOf(unsigned char c, int base) {
  if (c >= '0' && c <= '7') return true;
  if (base == 8) return false;
  return (c >= '8' && c <= '9') || (c >= 'A' && c <= 'F');
}

int digitValue(unsigned char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

double radixNumber(const char* fromAmpersand) {
  ByteString copy = fromAmpersand;
  for (char& c : copy)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  int base = copy.size() > 1 && copy[1] == 'H'   ? 16
             : copy.size() > 1 && copy[1] == 'O' ? 8
                                                 : 0;
  if (base == 0) return 0;
  std::size_t first = 2, end = 2;
  while (end < copy.size() && isDigitOf(static_cast<unsigned char>(copy[end]), base))
    ++end;
  // Built from the last digit back, with a place value that wraps.
  double result = 0.0;
  std::uint64_t place = 1;
  for (std::size_t i = end; i > first; --i) {
    std::uint64_t term =
        static_cast<std::uint64_t>(digitValue(static_cast<unsigned char>(copy[i - 1]))) *
        place;
    result += static_cast<double>(static_cast<std::int64_t>(term));
    place *= static_cast<std::uint64_t>(base);
  }
  return result;
}

}  // namespace

double textToNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '&') return radixNumber(p);
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  double value = 0.0, place = 1.0;
  for (const char* d = p; d > digits; --d) {
    value = (d[-1] - '0') * place + value;
    place *= 10;
  }
  if (*p == '.') {
    double divisor = 10.0;
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      value = (*p - '0') / divisor + value;
      divisor *= 10;
    }
  }
  if (negative) value *= -1;
  return value;
}

}  // namespace hwsdup
