// Copying a text file line by line from one channel to another while
// replacing a few marks, for an edit that touches few places. Every line of
// the copy ends with CR LF, whatever ended it in the source, and a line that
// holds none of the marks is copied byte for byte. Line ends and marks are
// searched in one pass over the whole read-ahead, sixteen bytes at a time,
// so that the copy costs not much more than a plain copy.
#ifndef HWSDUP_TEXTIO_LINE_COPY_H
#define HWSDUP_TEXTIO_LINE_COPY_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "text/byte_string.h"

namespace hwsdup {

// What becomes of one occurrence of a mark in a line.
enum class MarkUse {
  Replace,   // replaced; the search goes on past it
  Keep,      // left as it is; the search goes on from its next byte
  EditLine,  // the line goes to the edit
};

// How the copy finds a mark that takes other forms too, as letters in
// another case.
class MarkForms {
 public:
  // Two places in the mark (or the same one) where every form has the
  // mark's own byte, as ':' or '\' of a path: the copy looks for that pair
  // of bytes first.
  MarkForms(std::size_t firstAnchor, std::size_t lastAnchor)
      : firstAnchor_(firstAnchor), lastAnchor_(lastAnchor) {}
  virtual ~MarkForms() = default;

  std::size_t firstAnchor() const { return firstAnchor_; }
  std::size_t lastAnchor() const { return lastAnchor_; }

  // Whether a form of the mark starts at `at` in `text`: the lines being
  // copied, the occurrence's line and what follows it, so that the end of
  // its line is the bytes CR LF or LF, or the end of `text`.
  virtual bool occursAt(std::string_view text, std::size_t at) const = 0;

 private:
  std::size_t firstAnchor_, lastAnchor_;
};

struct LineMark {
  ByteString text;
  ByteString replacement;
  // How many of it may be replaced in one line; a line with more goes to
  // the edit.
  std::size_t mostPerLine;
  // Decides on each occurrence, given the line and where the occurrence
  // starts in it; when empty, each is replaced.
  std::function<MarkUse(std::string_view line, std::size_t at)> use;
  // When empty, the mark is its own bytes only.
  std::shared_ptr<const MarkForms> forms = {};
};

enum class LineCopyEnd { Copied, ReadFailed, WriteFailed };

// Copies the lines of channel `from`, cut as readLine cuts them, onto
// channel `to`, until the end or the first failure. A mark's occurrences
// are searched from the left. When a line's marks are all replaced or kept,
// no more of a mark replaced than it may have, and no two replaced ones
// overlap, the line is written so. Any other line that holds a mark (and
// every line, when a mark is empty) is handed to `edit` whole, without its
// line end, and written as `edit` leaves it.
// At most four marks that are not empty.
LineCopyEnd copyLines(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
                      const std::function<void(ByteString& line)>& edit);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_LINE_COPY_H
