#include "textio/line_fields.h"

#include "textio/channels.h"
#include "textio/field_scan.h"

namespace hwsdup {
namespace {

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

bool onlyBlanks(const ByteString& text) {
  for (char c : text)
    if (!isBlank(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

bool readLine(std::int32_t channel, ByteString* line) {
  ByteString text;
  ByteRead got = readChannelThrough(channel, '\n', &text);
  if (got == ByteRead::Byte) {
    text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
  } else if (got == ByteRead::Failed || onlyBlanks(text)) {
    return false;
  }
  *line = std::move(text);
  return true;
}

std::vector<FieldSpan> lineFieldSpans(const ByteString& line) {
  std::vector<FieldSpan> spans;
  MemorySource source{line, 0};
  for (;;) {
    std::size_t from = source.position;
    ByteString field;
    if (!scanField(source, false, &field)) break;
    std::size_t start = from;
    while (start < line.size() && isBlank(static_cast<unsigned char>(line[start])))
      ++start;
    spans.push_back({start, field.size()});
  }
  return spans;
}

ByteString editLineFields(const ByteString& line,
                          const std::function<void(ByteString&)>& edit) {
  // Most lines are one field that starts at the first byte.
  if (line.find_first_of(ByteString(",\0", 2)) == ByteString::npos) {
    if (line.empty() || !isBlank(static_cast<unsigned char>(line[0]))) {
      ByteString field = line;
      if (!field.empty()) edit(field);
      return field;
    }
  }
  ByteString out;
  out.reserve(line.size() + 64);
  std::size_t copied = 0;
  for (const FieldSpan& span : lineFieldSpans(line)) {
    out.append(line, copied, span.start - copied);
    ByteString field = line.substr(span.start, span.length);
    edit(field);
    out += field;
    copied = span.start + span.length;
  }
  out.append(line, copied, ByteString::npos);
  return out;
}

}  // namespace hwsdup
