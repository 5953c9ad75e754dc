// Whole lines, for rewriting a file without disturbing its layout: a line is
// cut into fields by the rule of field_scan.h, each field may be edited,
// and every byte between the fields (leading blanks, commas, NULs) is put
// back as it was.
#ifndef HWSDUP_TEXTIO_LINE_FIELDS_H
#define HWSDUP_TEXTIO_LINE_FIELDS_H

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

struct FieldSpan {
  std::size_t start;   // 0-based
  std::size_t length;
};

// The fields of a line.
std::vector<FieldSpan> lineFieldSpans(std::string_view line);

// The fields the listing takes from the line: those of lineFieldSpans, and
// an empty one (at the line's end) where only blanks stand between the
// line's start or a last comma or NUL and a line end. Blanks that end the
// data give no field.
std::vector<FieldSpan> fieldsAsRead(std::string_view line, bool hadLineEnd);

// The line with `edit` applied to each of its fields, in place.
void editLineFieldsInPlace(ByteString& line,
                           const std::function<void(ByteString&)>& edit);

// The line in pieces, in its order: `gap` gets the bytes between fields
// (leading blanks, commas, NULs) and `field` each field, so that a long
// line can be handed on without a copy.
void visitLineFields(std::string_view line, const std::function<void(std::string_view)>& gap,
                     const std::function<void(std::string_view)>& field);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_LINE_FIELDS_H
