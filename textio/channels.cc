#include "textio/channels.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr std::uint32_t kReadAhead = 256 * 1024;
constexpr std::size_t kWriteBehind = 256 * 1024;

// One slot. Reads go through a read-ahead buffer and writes through a
// write-behind buffer; every operation sees the position as if each byte had
// been read or written on its own.
struct FileChannel {
  bool occupied = false;
  SysHandle handle = kInvalidHandle;
  // A file this channel holds unshared and only reads keeps the size it had
  // when opened, so its end is known without asking the system.
  bool readOnly = false;
  std::uint32_t readOnlySize = 0;
  std::uint32_t systemPosition = 0;  // read-only files: after the last read

  std::vector<unsigned char> buffer;  // read ahead
  std::size_t next = 0;               // the next unread byte of `buffer`
  std::string pending;                // written, not yet handed to the system
  bool writeFailed = false;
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
  return static_cast<std::uint32_t>(slot.buffer.size() - slot.next);
}

// Gives the system position back to the caller's position, so that a write
// or a seek works where the caller stands.
void dropReadAhead(FileChannel& slot) {
  std::uint32_t unread = unreadBytes(slot);
  if (unread > 0) {
    sys().setFilePointer(slot.handle, -static_cast<std::int32_t>(unread),
                         SeekOrigin::Current);
    slot.systemPosition -= unread;
  }
  slot.buffer.clear();
  slot.next = 0;
}

void flushWrites(FileChannel& slot) {
  if (slot.pending.empty()) return;
  std::uint32_t done = 0;
  if (!sys().writeFile(slot.handle, slot.pending.data(),
                       static_cast<std::uint32_t>(slot.pending.size()), &done) ||
      done != slot.pending.size())
    slot.writeFailed = true;
  slot.pending.clear();
}

// Makes sure the read-ahead holds at least one unread byte.
ByteRead fillReadAhead(FileChannel& slot) {
  if (slot.next < slot.buffer.size()) return ByteRead::Byte;
  flushWrites(slot);
  // Keep the last byte so that a step back across the refill still works.
  bool keepLast = !slot.buffer.empty();
  unsigned char last = keepLast ? slot.buffer.back() : 0;
  std::size_t offset = keepLast ? 1 : 0;
  // A read-only file asks for no more than it has left (and for one byte at
  // its end, to see the end), so that small files take small buffers.
  std::uint32_t want = kReadAhead;
  if (slot.readOnly && slot.readOnlySize >= slot.systemPosition) {
    std::uint32_t left = slot.readOnlySize - slot.systemPosition;
    want = left == 0 ? 1 : left < kReadAhead ? left : kReadAhead;
  }
  slot.buffer.resize(offset + want);
  if (keepLast) slot.buffer[0] = last;
  std::uint32_t got = 0;
  bool ok = sys().readFile(slot.handle, slot.buffer.data() + offset, want, &got);
  if (!ok) got = 0;
  slot.buffer.resize(offset + got);
  slot.next = offset;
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
    case kReadWrite:
      access = kGenericRead | kGenericWrite;
      disposition = kOpenAlways;
      break;
    case kRead:
      access = kGenericRead;
      disposition = kOpenExisting;
      break;
    case kCreateWrite:
      access = kGenericWrite;
      disposition = kCreateAlways;
      break;
    case kAppend:
      access = kGenericWrite;
      disposition = kOpenAlways;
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
  if (mode == kAppend) sys().setFilePointer(slot->handle, 0, SeekOrigin::End);
  if (mode == kRead) {
    slot->readOnlySize = sys().getFileSize(slot->handle);
    slot->readOnly = slot->readOnlySize != kInvalidFilePosition;
  }
  return true;
}

bool writeChannel(std::int32_t channel, const ByteString& text) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot || slot->readOnly) return false;
  dropReadAhead(*slot);
  slot->pending += text;
  if (slot->pending.size() >= kWriteBehind) flushWrites(*slot);
  return !slot->writeFailed;
}

std::int32_t atEndOfChannel(std::int32_t channel) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return -1;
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

ByteRead readChannelByte(std::int32_t channel, unsigned char* byte) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return ByteRead::Failed;
  ByteRead got = fillReadAhead(*slot);
  if (got == ByteRead::Byte) *byte = slot->buffer[slot->next++];
  return got;
}

void stepBackChannel(std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  if (slot && slot->next > 0) --slot->next;
}

ByteRead peekChannel(std::int32_t channel, const unsigned char** bytes,
                     std::size_t* count) {
  *count = 0;
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return ByteRead::Failed;
  ByteRead got = fillReadAhead(*slot);
  if (got != ByteRead::Byte) return got;
  *bytes = slot->buffer.data() + slot->next;
  *count = slot->buffer.size() - slot->next;
  return ByteRead::Byte;
}

void takeFromChannel(std::int32_t channel, std::size_t count) {
  FileChannel* slot = openSlotOf(channel);
  if (slot) slot->next += count;
}

ByteRead readChannelThrough(std::int32_t channel, char delimiter,
                            ByteString* text) {
  FileChannel* slot = openSlotOf(channel);
  if (!slot) return ByteRead::Failed;
  for (;;) {
    ByteRead got = fillReadAhead(*slot);
    if (got != ByteRead::Byte) return got;
    const unsigned char* from = slot->buffer.data() + slot->next;
    std::size_t available = slot->buffer.size() - slot->next;
    const void* found = std::memchr(from, delimiter, available);
    std::size_t take = found ? static_cast<const unsigned char*>(found) - from + 1
                             : available;
    text->append(reinterpret_cast<const char*>(from), take);
    slot->next += take;
    if (found) return ByteRead::Byte;
  }
}

}  // namespace hwsdup
