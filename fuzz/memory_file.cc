#include "fuzz/memory_file.h"

#include <cstring>

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr SysHandle kMemoryHandle = 7;
std::string content;
std::size_t position = 0;

SysHandle memoryCreate(const char*, std::uint32_t access, std::uint32_t) {
  if (access != kGenericRead) return kInvalidHandle;
  position = 0;
  return kMemoryHandle;
}

bool memoryRead(SysHandle h, void* buffer, std::uint32_t count, std::uint32_t* done) {
  *done = 0;
  if (h != kMemoryHandle) return false;
  std::size_t left = content.size() - position;
  std::size_t take = left < count ? left : count;
  std::memcpy(buffer, content.data() + position, take);
  position += take;
  *done = static_cast<std::uint32_t>(take);
  return true;
}

std::uint32_t memorySeek(SysHandle h, std::int32_t distance, SeekOrigin origin) {
  if (h != kMemoryHandle) return kInvalidFilePosition;
  long long base = origin == SeekOrigin::Begin     ? 0
                   : origin == SeekOrigin::Current ? static_cast<long long>(position)
                                                   : static_cast<long long>(content.size());
  long long at = base + distance;
  if (at < 0) return kInvalidFilePosition;
  position = static_cast<std::size_t>(at);
  return static_cast<std::uint32_t>(at);
}

std::uint32_t memorySize(SysHandle h) {
  return h == kMemoryHandle ? static_cast<std::uint32_t>(content.size()) : kInvalidFilePosition;
}

bool memoryClose(SysHandle h) { return h == kMemoryHandle; }

}  // namespace

void serveFromMemory(const std::string& bytes) {
  content = bytes;
  position = 0;
  SystemCalls& calls = sys();
  calls.createFile = memoryCreate;
  calls.readFile = memoryRead;
  calls.setFilePointer = memorySeek;
  calls.getFileSize = memorySize;
  calls.closeHandle = memoryClose;
}

std::size_t memoryFilePosition() { return position; }

}  // namespace hwsdup
