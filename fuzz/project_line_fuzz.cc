// A project line of any bytes: each value is a run of the line's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/workspace_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const hwsdup::ByteString line(reinterpret_cast<const char*>(data), size);
  hwsdup::ProjectEntry entry = hwsdup::parseProjectLine(line);
  for (const hwsdup::ByteString* value : {&entry.name, &entry.folder, &entry.projectFile})
    if (line.find(*value) == hwsdup::ByteString::npos) std::abort();
  return 0;
}
