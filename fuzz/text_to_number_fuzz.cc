// Number text of any bytes, as an answer gives it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "text/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  hwsdup::textToNumber(text.c_str());
  return 0;
}
