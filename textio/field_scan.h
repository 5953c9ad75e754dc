// The rule of where a field of a line ends (line_fields.cc).
//
// A field starts after leading blanks (space, tab) and ends at an LF, a
// CR LF, a NUL or a comma outside double quotes. Double quotes stay in the field. A CR not followed
// by LF is an ordinary byte.
#ifndef HWSDUP_TEXTIO_FIELD_SCAN_H
#define HWSDUP_TEXTIO_FIELD_SCAN_H

namespace hwsdup {

inline bool isBlank(unsigned char c) { return c == ' ' || c == '\t'; }

// The first byte of [from, end) that may end a field: a NUL, CR or LF, or a
// comma outside double quotes; `end` when there is none. *inQuotes is the quote state, false at
// the start of a field and carried from call to call; each double quote
// passed over flips it. A CR found here ends the field only when an LF
// follows it; otherwise the caller keeps it and scans on.
inline const unsigned char* findFieldDelimiter(const unsigned char* from,
                                               const unsigned char* end,
                                               bool* inQuotes) {
  bool quoted = *inQuotes;
  for (; from != end; ++from) {
    unsigned char c = *from;
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '\0' || c == '\r' || c == '\n') {
      break;
    } else if (!quoted && c == ',') {
      break;
    }
  }
  *inQuotes = quoted;
  return from;
}

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_FIELD_SCAN_H
