// Copying a text file line by line from one channel to another while
// replacing a few marks, for an edit that touches few places. Every line of
// the copy ends with CR LF, whatever ended it in the source, and a line that
// holds none of the marks is copied byte for byte. Line ends and marks are
// searched across the whole read-ahead at once, so that the copy costs not
// much more than a plain copy.
#ifndef HWSDUP_TEXTIO_LINE_COPY_H
#define HWSDUP_TEXTIO_LINE_COPY_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

struct LineMark {
  ByteString text;  // what to look for
  ByteString replacement;
  // How many of it a line may hold and still have each one replaced.
  std::size_t mostPerLine;
};

// Copies the lines of channel `from`, cut as readLine cuts them, onto
// channel `to`. A mark's occurrences in a line are searched from the left,
// each past the end of the one before. When a line holds no more of each
// mark than it may, and no two of them overlap, each is replaced. Any
// other line that holds a mark (and every line, when a mark is empty) is
// handed to `edit` whole, without its line end, and written as `edit`
// leaves it. False when a read failed before the end or a write failed.
bool copyLines(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
               const std::function<void(ByteString& line)>& edit);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_LINE_COPY_H
