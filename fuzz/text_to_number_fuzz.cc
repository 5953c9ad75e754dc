// Number text of any bytes, into every kind of destination.
#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/input_targets.h"

// The results are not compared with anything, so an input fails only by crashing, hanging or
// tripping a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hwsdup;
  // The copy adds the ending zero that the raw input lacks; bytes after a zero inside the input go
  // unread.
  const std::string text(reinterpret_cast<const char*>(data), size);
  textToNumber(text.c_str());
  std::int8_t i8;
  std::int16_t i16;
  std::int32_t i32;
  std::int64_t i64;
  float f;
  double d;
  ByteString s;
  storeField(text.c_str(), {&i8, kInt8});
  storeField(text.c_str(), {&i16, kInt16});
  storeField(text.c_str(), {&i32, kInt32});
  storeField(text.c_str(), {&i64, kInt64});
  storeField(text.c_str(), {&f, kSingle});
  storeField(text.c_str(), {&d, kDouble});
  storeField(text.c_str(), {&s, kText});
  return 0;
}
