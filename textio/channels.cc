#include "textio/channels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr std::uint32_t kReadAhead = kChannelBufferBytes;

// One slot. Reads go through a read-ahead buffer and writes through a
// write-behind buffer; every operation sees the position as if each byte had
// been read or written on its own.
struct FileChannel {
  bool occupied = false;
  SysHandle handle = kInvalidHandle;
  // A file this channel only reads keeps the size it had when opened, so
  // its end is known without asking the system: others may read it too,
  // but nobody may write it while it is held.
  bool readOnly = false;
  std::uint32_t readOnlySize = 0;
  std::uint32_t systemPosition = 0;  // read-only files: after the last read

  // Read ahead: `filled` bytes of `buffer` (room for `capacity`), of which
  // the one at `next` is the first unread. It is not cleared: every byte
  // looked at has been read into it.
  std::unique_ptr<unsigned char[]> buffer;
  std::size_t capacity = 0;
  std::size_t filled = 0;
  std::size_t next = 0;
  std::string pending;  // written, not yet handed to the system
  bool writeFailed = false;
  // The last read failed (or a move left the place unknown): the bytes read
  // so far are not known to be all the file has.
  bool lastReadFailed = false;
};

using ChannelTable = std::array<FileChannel, kLastChannel>;
ChannelTable channelTable;

FileChannel* slotOf(std::int32_t channel) {
  if (channel < kFirstChannel || channel > kLastChannel) return nullptr;
  return &channelTable[static_cast<std::size_t>(channel - 1)];
}

FileChannel* openSlotOf(std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  return slot && slot->occupied && slot->handle != kInvalidHandle ? slot : nullptr;
}

std::uint32_t unreadBytes(const FileChannel& slot) {
  return static_cast<std::uint32_t>(slot.filled - slot.next);
}

void writeThrough(FileChannel& slot, const char* bytes, std::size_t count) {
  std::uint32_t done = 0;
  if (!sys().writeFile(slot.handle, bytes, static_cast<std::uint32_t>(count), &done) ||
      done != count)
    slot.writeFailed = true;
}

void flushWrites(FileChannel& slot) {
  if (slot.pending.empty()) return;
  writeThrough(slot, slot.pending.data(), slot.pending.size());
  slot.pending.clear();
}

// Holds the bytes back, growing the buffer no further than a channel's
// share; `text` must fit beside what is pending.
void holdBack(FileChannel& slot, std::string_view text) {
  std::size_t needed = slot.pending.size() + text.size();
  if (needed > slot.pending.capacity()) {
    std::size_t grown = std::max(needed, 2 * slot.pending.capacity());
    slot.pending.reserve(std::min(grown, kChannelBufferBytes));
  }
  slot.pending.append(text.data(), text.size());
}

// How much a read may ask for, up to `most`: a read-only file no more than
// it has left, so that small files take small buffers.
std::uint32_t readRoom(const FileChannel& slot, std::uint32_t most) {
  if (!slot.readOnly || slot.readOnlySize < slot.systemPosition) return most;
  return std::min(slot.readOnlySize - slot.systemPosition, most);
}

// Makes sure the read-ahead holds at least one unread byte.
ByteRead fillReadAhead(FileChannel& slot) {
  if (slot.next < slot.filled) return ByteRead::Byte;
  flushWrites(slot);
  // At the end of a read-only file one byte is asked for, to see the end.
  const std::uint32_t want = std::max<std::uint32_t>(readRoom(slot, kReadAhead), 1);
  if (slot.capacity < want) {
    slot.buffer.reset(new unsigned char[want]);
    slot.capacity = want;
  }
  std::uint32_t got = 0;
  bool ok = sys().readFile(slot.handle, slot.buffer.get(), want, &got);
  slot.lastReadFailed = !ok;
  if (!ok) got = 0;
  slot.filled = got;
  slot.next = 0;
  slot.systemPosition += got;
  if (!ok) return ByteRead::Failed;
  return got == 0 ? ByteRead::End : ByteRead::Byte;
}

}  // namespace

bool openChannel(const ByteString& name, std::int32_t mode,
                 std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  if (!slot) return false;
  std::uint32_t access = 0, disposition = 0;
  switch (mode) {
    case kRead:
      access = kGenericRead;
      disposition = kOpenExisting;
      break;
    case kCreateWrite:
      access = kGenericWrite;
      disposition = kCreateAlways;
      break;
    case kCreateExclusive:
      access = kGenericWrite;
      disposition = kCreateNew;
      break;
    default:
      break;
  }
  // An open slot's earlier file stays open, as it always has: callers close
  // a channel before they reuse its number.
  *slot = FileChannel();
  slot->occupied = true;
  slot->handle = access ? sys().createFile(name.c_str(), access, disposition)
                        : kInvalidHandle;
  if (slot->handle == kInvalidHandle) return false;
  if (mode == kRead) {
    slot->readOnlySize = sys().getFileSize(slot->handle);
    slot->readOnly = slot->readOnlySize != kInvalidFilePosition;
  }
  return true;
}

bool writeChannel(std::int32_t channel, std::string_view text) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot || slot->readOnly) return false;
  if (slot->pending.size() + text.size() > kChannelBufferBytes) flushWrites(*slot);
  if (text.size() >= kChannelBufferBytes)
    writeThrough(*slot, text.data(), text.size());
  else
    holdBack(*slot, text);
  return !slot->writeFailed;
}

std::int32_t atEndOfChannel(std::int32_t channel) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return -1;
  if (slot->lastReadFailed) return 0;
  if (slot->readOnly) {
    std::uint32_t position = slot->systemPosition - unreadBytes(*slot);
    return position >= slot->readOnlySize ? -1 : 0;
  }
  flushWrites(*slot);
  std::uint32_t current = sys().setFilePointer(slot->handle, 0, SeekOrigin::Current);
  std::uint32_t end = sys().setFilePointer(slot->handle, 0, SeekOrigin::End);
  sys().setFilePointer(slot->handle, static_cast<std::int32_t>(current),
                       SeekOrigin::Begin);
  if (current != kInvalidFilePosition) current -= unreadBytes(*slot);
  return current >= end ? -1 : 0;
}

bool flushChannel(std::int32_t channel) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return false;
  flushWrites(*slot);
  return !slot->writeFailed && sys().flushFile(slot->handle);
}

bool closeChannel(std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  if (!slot || !slot->occupied) return true;
  bool ok = slot->handle != kInvalidHandle;
  if (ok) {
    flushWrites(*slot);
    ok = !slot->writeFailed;
    if (!sys().closeHandle(slot->handle)) ok = false;
  }
  *slot = FileChannel();
  return ok;
}

ByteRead readChannelThrough(std::int32_t channel, char delimiter,
                            ByteString* text) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return ByteRead::Failed;
  for (;;) {
    ByteRead got = fillReadAhead(*slot);
    if (got != ByteRead::Byte) return got;
    const unsigned char* from = slot->buffer.get() + slot->next;
    std::size_t available = slot->filled - slot->next;
    const void* found = std::memchr(from, delimiter, available);
    std::size_t take = found ? static_cast<const unsigned char*>(found) - from + 1
                             : available;
    text->append(reinterpret_cast<const char*>(from), take);
    slot->next += take;
    if (found) return ByteRead::Byte;
  }
}

}  // namespace hwsdup
