#include "textio/channels.h"

#include <array>
#include <vector>

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr std::uint32_t kReadAhead = 64 * 1024;

// One slot. Reads go through a read-ahead buffer; `logicalPosition` is the
// position the caller sees, as if every byte had been read on its own.
struct FileChannel {
  bool occupied = false;
  SysHandle handle = kInvalidHandle;
  bool readOnly = false;
  std::uint32_t readOnlySize = 0;  // a read-only file held unshared keeps its size
  std::vector<unsigned char> buffer;
  std::size_t next = 0;            // index of the next unread buffer byte
  std::uint32_t systemPosition = 0;  // of a read-only file, after the last read
};

using ChannelTable = std::array<FileChannel, kLastChannel>;
ChannelTable channelTable;

FileChannel* slotOf(std::int32_t channel) {
  if (channel < kFirstChannel || channel > kLastChannel) return nullptr;
  return &channelTable[static_cast<std::size_t>(channel - 1)];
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
    default:
      break;
  }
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
  FileChannel* slot = slotOf(channel);
  if (!slot || !slot->occupied || slot->handle == kInvalidHandle) return false;
  dropReadAhead(*slot);
  std::uint32_t done = 0;
  bool ok = sys().writeFile(slot->handle, text.data(),
                            static_cast<std::uint32_t>(text.size()), &done);
  return ok && done == text.size();
}

std::int32_t atEndOfChannel(std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  if (!slot || !slot->occupied || slot->handle == kInvalidHandle) return -1;
  if (slot->readOnly) {
    // Nobody else can change a file that this channel holds unshared and
    // only reads, so its size from the open still stands and the position
    // is known without asking the system.
    std::uint32_t position = slot->systemPosition - unreadBytes(*slot);
    return position >= slot->readOnlySize ? -1 : 0;
  }
  std::uint32_t current = sys().setFilePointer(slot->handle, 0, SeekOrigin::Current);
  std::uint32_t end = sys().setFilePointer(slot->handle, 0, SeekOrigin::End);
  sys().setFilePointer(slot->handle, static_cast<std::int32_t>(current),
                       SeekOrigin::Begin);
  if (current != kInvalidFilePosition) current -= unreadBytes(*slot);
  return current >= end ? -1 : 0;
}

void closeChannel(std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  if (!slot || !slot->occupied) return;
  if (slot->handle != kInvalidHandle) sys().closeHandle(slot->handle);
  *slot = FileChannel();
}

ByteRead readChannelByte(std::int32_t channel, unsigned char* byte) {
  FileChannel* slot = slotOf(channel);
  if (!slot || !slot->occupied || slot->handle == kInvalidHandle)
    return ByteRead::Failed;
  if (slot->next == slot->buffer.size()) {
    // Keep the last byte so that a step back across the refill still works.
    unsigned char last = slot->buffer.empty() ? 0 : slot->buffer.back();
    bool keepLast = !slot->buffer.empty();
    slot->buffer.resize(kReadAhead + 1);
    std::size_t offset = keepLast ? 1 : 0;
    if (keepLast) slot->buffer[0] = last;
    std::uint32_t got = 0;
    bool ok = sys().readFile(slot->handle, slot->buffer.data() + offset,
                             kReadAhead, &got);
    if (!ok) got = 0;
    slot->buffer.resize(offset + got);
    slot->next = offset;
    slot->systemPosition += got;
    if (!ok) return ByteRead::Failed;
    if (got == 0) return ByteRead::End;
  }
  *byte = slot->buffer[slot->next++];
  return ByteRead::Byte;
}

void stepBackChannel(std::int32_t channel) {
  FileChannel* slot = slotOf(channel);
  if (slot && slot->next > 0) --slot->next;
}

}  // namespace hwsdup
