#include "textio/line_fields.h"

#include "textio/field_scan.h"

namespace hwsdup {
namespace {

// Calls `visit` with the start and length of each field of the line, by
// the rule of field_scan.h. A line holds no LF, so each CR in it is an
// ordinary byte.
template <typename Visit>
void visitFieldSpans(std::string_view line, Visit visit) {
  const unsigned char* begin = reinterpret_cast<const unsigned char*>(line.data());
  const unsigned char* end = begin + line.size();
  const unsigned char* at = begin;
  for (;;) {
    while (at != end && isBlank(*at)) ++at;
    if (at == end) return;
    const unsigned char* start = at;
    bool inQuotes = false;
    for (;;) {
      at = findFieldDelimiter(at, end, &inQuotes);
      if (at == end || *at != '\r') break;
      ++at;
    }
    visit(static_cast<std::size_t>(start - begin), static_cast<std::size_t>(at - start));
    if (at == end) return;
    ++at;  // the comma or NUL
  }
}

}  // namespace

std::vector<FieldSpan> lineFieldSpans(std::string_view line) {
  std::vector<FieldSpan> spans;
  visitFieldSpans(line, [&](std::size_t start, std::size_t length) {
    spans.push_back({start, length});
  });
  return spans;
}

std::vector<FieldSpan> fieldsAsRead(std::string_view line, bool hadLineEnd) {
  std::vector<FieldSpan> spans = lineFieldSpans(line);
  const std::size_t lastEnd = spans.empty() ? 0 : spans.back().start + spans.back().length;
  if (hadLineEnd && (spans.empty() || lastEnd < line.size())) spans.push_back({line.size(), 0});
  return spans;
}

void visitLineFields(std::string_view line, const std::function<void(std::string_view)>& gap,
                     const std::function<void(std::string_view)>& field) {
  std::size_t copied = 0;
  visitFieldSpans(line, [&](std::size_t start, std::size_t length) {
    if (start > copied) gap(line.substr(copied, start - copied));
    field(line.substr(start, length));
    copied = start + length;
  });
  if (copied < line.size()) gap(line.substr(copied));
}

void editLineFieldsInPlace(ByteString& line,
                           const std::function<void(ByteString&)>& edit) {
  ByteString out;
  out.reserve(line.size() + 64);
  auto append = [&out](std::string_view piece) { out.append(piece); };
  visitLineFields(line, append, [&](std::string_view field) {
    ByteString edited(field);
    edit(edited);
    out += edited;
  });
  line.swap(out);
}

}  // namespace hwsdup
