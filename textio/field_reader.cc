#include "textio/field_reader.h"

#include "textio/channels.h"
#include "textio/field_scan.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

// Takes the blanks before a field. Byte when a field's first byte follows.
ByteRead skipBlanks(std::int32_t channel) {
  for (;;) {
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    ByteRead got = peekChannel(channel, &bytes, &count);
    if (got != ByteRead::Byte) return got;
    std::size_t blanks = 0;
    while (blanks < count && isBlank(bytes[blanks])) ++blanks;
    takeFromChannel(channel, blanks);
    if (blanks < count) return ByteRead::Byte;
  }
}

// Looks at the next byte without taking it.
ByteRead peekByte(std::int32_t channel, unsigned char* next) {
  const unsigned char* bytes = nullptr;
  std::size_t count = 0;
  ByteRead got = peekChannel(channel, &bytes, &count);
  if (got == ByteRead::Byte) *next = bytes[0];
  return got;
}

// One field, taken from the channel with its ending. False when the data
// ended (or a read failed) before the field's first byte, or a read failed
// inside it; *field is then untouched.
bool readField(std::int32_t channel, bool numberTarget, ByteString* field) {
  if (skipBlanks(channel) != ByteRead::Byte) return false;
  ByteString text;
  bool inQuotes = false;
  for (;;) {
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    ByteRead got = peekChannel(channel, &bytes, &count);
    if (got == ByteRead::Failed) return false;
    if (got == ByteRead::End) break;
    const unsigned char* stop =
        findFieldDelimiter(bytes, bytes + count, numberTarget, &inQuotes);
    std::size_t kept = static_cast<std::size_t>(stop - bytes);
    text.append(reinterpret_cast<const char*>(bytes), kept);
    if (kept == count) {
      takeFromChannel(channel, kept);
      continue;
    }
    unsigned char ending = *stop;
    takeFromChannel(channel, kept + 1);
    if (ending == '\r') {
      unsigned char after = 0;
      ByteRead next = peekByte(channel, &after);
      if (next == ByteRead::Byte && after == '\n') {
        takeFromChannel(channel, 1);
        break;
      }
      // A CR without its LF is an ordinary byte.
      text.push_back('\r');
      if (next == ByteRead::Byte) continue;
      break;
    }
    if (isBlank(ending)) {
      // A number ended at a blank: the blanks after it and one comma go too.
      unsigned char after = 0;
      if (skipBlanks(channel) == ByteRead::Byte && peekByte(channel, &after) == ByteRead::Byte &&
          after == ',')
        takeFromChannel(channel, 1);
    }
    break;
  }
  *field = std::move(text);
  return true;
}

}  // namespace

int readFields(std::int32_t channel) {
  const int targets = inputTargetCount();
  int stored = 0;
  for (; stored < targets; ++stored) {
    const InputTarget& target = inputTargetList[static_cast<std::size_t>(stored)];
    ByteString field;
    if (!readField(channel, target.typeCode != kText, &field)) break;
    storeField(field, target);
  }
  return stored;
}

}  // namespace hwsdup
