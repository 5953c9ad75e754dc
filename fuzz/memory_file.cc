/*
 * Points entries of the system call table at functions that work on two strings: reads take from
 * one shared content, each read handle with its own position, and writes append to the other.
 * serveFromMemory must run before a file is opened; calling it again closes the readers and drops
 * what was written.
 */
#include "fuzz/memory_file.h"

#include <cstring>

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr SysHandle kFirstReader = 7;
constexpr int kReaders = 4;
constexpr SysHandle kWriter = 20;
std::string content;
std::size_t positions[kReaders];  // of each read handle
bool readerOpen[kReaders];
std::string written;

// Gives the slot of an open read handle, or -1 for any other: handle 9 is slot 2, while the
// writer's 20 gives 13, which is out of range.
int readerOf(SysHandle h) {
  int index = static_cast<int>(h - kFirstReader);
  return index >= 0 && index < kReaders && readerOpen[index] ? index : -1;
}

SysHandle memoryCreate(const char*, std::uint32_t access, std::uint32_t) {
  // Access must be exactly one of the two kinds, so read and write together is refused. Each open
  // for writing empties what the last one collected.
  if (access == kGenericWrite) {
    written.clear();
    return kWriter;
  }
  if (access != kGenericRead) return kInvalidHandle;
  for (int i = 0; i < kReaders; ++i) {
    if (readerOpen[i]) continue;
    readerOpen[i] = true;
    positions[i] = 0;
    return kFirstReader + i;
  }
  return kInvalidHandle;
}

bool memoryRead(SysHandle h, void* buffer, std::uint32_t count, std::uint32_t* done) {
  *done = 0;
  int reader = readerOf(h);
  if (reader < 0) return false;
  std::size_t& position = positions[reader];
  // A seek may leave the position past the end, where a plain subtraction would wrap; such a read
  // succeeds with zero bytes.
  std::size_t left = position < content.size() ? content.size() - position : 0;
  std::size_t take = left < count ? left : count;
  if (take) std::memcpy(buffer, content.data() + position, take);
  position += take;
  *done = static_cast<std::uint32_t>(take);
  return true;
}

bool memoryWrite(SysHandle h, const void* data, std::uint32_t count, std::uint32_t* done) {
  *done = 0;
  if (h != kWriter) return false;
  written.append(static_cast<const char*>(data), count);
  *done = count;
  return true;
}

std::uint32_t memorySeek(SysHandle h, std::int32_t distance, SeekOrigin origin) {
  int reader = readerOf(h);
  if (reader < 0) return kInvalidFilePosition;
  std::size_t& position = positions[reader];
  // The wider signed type lets a target before the start show as negative and be refused with the
  // position unchanged. With 10 bytes of content, -3 from the end gives 7.
  long long base = origin == SeekOrigin::Begin     ? 0
                   : origin == SeekOrigin::Current ? static_cast<long long>(position)
                                                   : static_cast<long long>(content.size());
  long long at = base + distance;
  if (at < 0) return kInvalidFilePosition;
  position = static_cast<std::size_t>(at);
  return static_cast<std::uint32_t>(at);
}

std::uint32_t memorySize(SysHandle h) {
  return readerOf(h) >= 0 ? static_cast<std::uint32_t>(content.size()) : kInvalidFilePosition;
}

bool memoryFlush(SysHandle h) { return h == kWriter || readerOf(h) >= 0; }

bool memoryClose(SysHandle h) {
  int reader = readerOf(h);
  if (reader >= 0) readerOpen[reader] = false;
  return reader >= 0 || h == kWriter;
}

}  // namespace

void serveFromMemory(const std::string& bytes) {
  content = bytes;
  for (bool& open : readerOpen) open = false;
  written.clear();
  SystemCalls& calls = sys();
  calls.createFile = memoryCreate;
  calls.readFile = memoryRead;
  calls.writeFile = memoryWrite;
  calls.flushFile = memoryFlush;
  calls.setFilePointer = memorySeek;
  calls.getFileSize = memorySize;
  calls.closeHandle = memoryClose;
}

const std::string& writtenToMemory() { return written; }

}  // namespace hwsdup
