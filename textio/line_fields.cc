#include "textio/line_fields.h"

#include <cstring>

#include "textio/channels.h"
#include "textio/field_scan.h"

namespace hwsdup {
namespace {

bool onlyBlanks(const ByteString& text) {
  for (char c : text)
    if (!isBlank(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool readLine(std::int32_t channel, ByteString* line) {
  // Lines are read into a buffer kept from call to call and swapped with the
  // caller's, so that a file's lines reuse two allocations.
  static ByteString text;
  text.clear();
  ByteRead got = readChannelThrough(channel, '\n', &text);
  if (got == ByteRead::Byte) {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  } else if (got == ByteRead::Failed || onlyBlanks(text)) {
    return false;
  }
  line->swap(text);
  return true;
}

namespace {

// Calls `visit` with the start and length of each field of the line. This is
// scanField's rule for string fields, for a line that holds no LF: leading
// blanks are passed over, and a field ends at a NUL or at a comma outside
// double quotes (a CR inside a line is an ordinary byte).
template <typename Visit>
void visitFieldSpans(const ByteString& line, Visit visit) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t size = line.size();
  std::size_t at = 0;
  for (;;) {
    while (at < size && isBlank(bytes[at])) ++at;
    if (at == size) return;
    const std::size_t start = at;
    bool inQuotes = false;
    for (; at < size; ++at) {
      unsigned char c = bytes[at];
      if (c == '"')
        inQuotes = !inQuotes;
      else if (c == '\0' || (c == ',' && !inQuotes))
        break;
    }
    visit(start, at - start);
    if (at == size) return;
    ++at;  // the comma or NUL
  }
}

// Most lines are one field that starts at the first byte.
bool isOneField(const ByteString& line) {
  return !line.empty() && !isBlank(static_cast<unsigned char>(line[0])) &&
         !std::memchr(line.data(), ',', line.size()) &&
         !std::memchr(line.data(), '\0', line.size());
}

}  // namespace

std::vector<FieldSpan> lineFieldSpans(const ByteString& line) {
  std::vector<FieldSpan> spans;
  visitFieldSpans(line, [&](std::size_t start, std::size_t length) {
    spans.push_back({start, length});
  });
  return spans;
}

void editLineFieldsInPlace(ByteString& line,
                           const std::function<void(ByteString&)>& edit) {
  if (isOneField(line)) {
    edit(line);
    return;
  }
  ByteString out;
  out.reserve(line.size() + 64);
  std::size_t copied = 0;
  visitFieldSpans(line, [&](std::size_t start, std::size_t length) {
    out.append(line, copied, start - copied);
    ByteString field = line.substr(start, length);
    edit(field);
    out += field;
    copied = start + length;
  });
  out.append(line, copied, ByteString::npos);
  line.swap(out);
}

ByteString editLineFields(const ByteString& line,
                          const std::function<void(ByteString&)>& edit) {
  ByteString edited = line;
  editLineFieldsInPlace(edited, edit);
  return edited;
}

}  // namespace hwsdup
