// Any double as text: the text ends, and a finite value's text is at most
// 22 bytes of digits, signs, a point and an exponent.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "text/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0;
  if (size < sizeof value) return 0;
  std::memcpy(&value, data, sizeof value);
  hwsdup::ByteString text = hwsdup::numberToText(value);
  if (std::isfinite(value)) {
    if (text.empty() || text.size() > 22) std::abort();
    if (text.find_first_not_of("0123456789.-+e") != hwsdup::ByteString::npos) std::abort();
  }
  return 0;
}
