// The delimiter rules of one field, shared by the channel reader and by the
// splitting of a line already in memory.
//
// A field starts after leading blanks (space, tab) and ends at an LF, a
// CR LF, a NUL, a comma outside double quotes, or, for a number, a blank
// outside double quotes. Double quotes stay in the field. A CR not followed
// by LF is an ordinary byte.
#ifndef HWSDUP_TEXTIO_FIELD_SCAN_H
#define HWSDUP_TEXTIO_FIELD_SCAN_H

#include "text/byte_string.h"
#include "textio/channels.h"

namespace hwsdup {

inline bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// Source: ByteRead read(unsigned char*) and void back() (over the byte just
// read). Returns false when the data ended (or a read failed) before the
// field's first byte, or a read failed inside it; *field is then untouched.
// With no `field`, only the field's length is given, in *length.
template <typename Source>
bool scanField(Source& source, bool numberTarget, ByteString* field,
               std::size_t* length = nullptr) {
  unsigned char byte = 0;
  for (;;) {
    if (source.read(&byte) != ByteRead::Byte) return false;
    if (!isBlank(byte)) break;
  }
  source.back();

  ByteString text;
  std::size_t count = 0;
  auto put = [&](unsigned char c) {
    if (field) text.push_back(static_cast<char>(c));
    ++count;
  };
  bool inQuotes = false;
  for (;;) {
    ByteRead got = source.read(&byte);
    if (got == ByteRead::Failed) return false;
    if (got == ByteRead::End) {
      if (count == 0) return false;
      break;
    }
    bool ends = byte == '\0' || byte == '\r' || byte == '\n' ||
                (!inQuotes && byte == ',') ||
                (!inQuotes && numberTarget && isBlank(byte));
    if (!ends) {
      if (byte == '"') inQuotes = !inQuotes;
      put(byte);
      continue;
    }
    if (byte == '\r') {
      unsigned char after = 0;
      ByteRead next = source.read(&after);
      if (next == ByteRead::Byte && after == '\n') break;
      if (next == ByteRead::Byte) source.back();
      // A CR without its LF is an ordinary byte.
      put('\r');
      if (next == ByteRead::Byte) continue;
      break;
    }
    if (isBlank(byte)) {
      // A number ended at a blank: the blanks after it and one comma go too.
      unsigned char after = 0;
      while (source.read(&after) == ByteRead::Byte) {
        if (isBlank(after)) continue;
        if (after != ',') source.back();
        break;
      }
    }
    break;
  }
  if (field) *field = std::move(text);
  if (length) *length = count;
  return true;
}

// Bytes in memory as a Source.
struct MemorySource {
  const ByteString& text;
  std::size_t position;
  ByteRead read(unsigned char* byte) {
    if (position >= text.size()) return ByteRead::End;
    *byte = static_cast<unsigned char>(text[position++]);
    return ByteRead::Byte;
  }
  void back() { --position; }
};

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_FIELD_SCAN_H
