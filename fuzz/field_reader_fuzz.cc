// The field reader on any bytes: string fields until the end, or number
// fields when the first byte is odd. Every call ends, the reads reach the
// end of the data, and each string field is a run of the data's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/memory_file.h"
#include "textio/channels.h"
#include "textio/field_reader.h"
#include "textio/input_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace hwsdup;
  if (size == 0) return 0;
  const bool numbers = data[0] & 1;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  serveFromMemory(bytes);
  if (!openChannel("memory", kRead, 1)) std::abort();
  std::size_t searchFrom = 0;
  for (std::size_t calls = 0;; ++calls) {
    if (calls > bytes.size() + 1) std::abort();  // no progress
    ByteString text;
    std::int32_t a = 0, b = 0;
    if (numbers) {
      inputTargetList[0] = {&a, kInt32};
      inputTargetList[1] = {&b, kInt32};
      inputTargetList[2] = InputTarget();
    } else {
      setSingleTarget(text);
    }
    if (readFields(1) == 0) break;
    if (!numbers) {
      std::size_t at = bytes.find(text, searchFrom);
      if (at == std::string::npos) std::abort();
      searchFrom = at + text.size();
    }
    if (atEndOfChannel(1) != 0) break;
  }
  if (atEndOfChannel(1) != -1) std::abort();
  closeChannel(1);
  return 0;
}
