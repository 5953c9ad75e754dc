// Copying a text file line by line from one channel to another while
// replacing a few marks, for an edit that touches few places. Every line of
// the copy ends with CR LF, whatever ended it in the source, and a line that
// holds none of the marks is copied byte for byte. Line ends and marks are
// searched in one pass over the whole read-ahead, 64 bytes at a time (32 in
// a 32-bit build), so that the copy costs not much more than a plain copy.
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

  // Whether `text` may be cut just before `at` (0 < at < its size):
  // occursAt for the places from `at` on then gives the same in the text
  // that begins there. The copy goes through a line longer than its
  // read-ahead in pieces cut so.
  virtual bool textMayStartAt(std::string_view text, std::size_t at) const = 0;

 private:
  std::size_t firstAnchor_, lastAnchor_;
};

struct LineMark {
  ByteString text;
  ByteString replacement;
  // How many of it may be replaced in one line; a line with more goes to
  // the edit.
  std::size_t mostPerLine;
  // When empty, the mark is its own bytes only.
  std::shared_ptr<const MarkForms> forms = {};
};

enum class LineCopyEnd { Copied, ReadFailed, WriteFailed };

// Copies the lines of channel `from`, cut as readLine cuts them, onto
// channel `to`, until the end or the first failure. A mark's occurrences
// are searched from the left, each past the one before. When a line holds
// no more of a mark than it may have and no two occurrences overlap, they
// are replaced. Any other line that holds a mark (and every line, when a
// mark is empty or holds a CR or an LF) is handed to `edit` whole, without
// its line end, and written as `edit` leaves it.
// A line with no LF in a full read-ahead from its start is held whole only
// for the edit, or when it ends the file without an LF or cannot be cut
// into pieces, when `from` was opened only to read. With `emptyCopy`, it is
// written as it is gone through; when it turns out to be held whole after
// part of it was written, `emptyCopy` is called to empty `to` back to where
// the copy began (false when it could not), and the copy is made again from
// there, as without `emptyCopy`: such lines are then read twice, once to
// find their occurrences, once to write them.
// At most four marks that are not empty.
LineCopyEnd copyLines(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
                      const std::function<void(ByteString& line)>& edit,
                      const std::function<bool()>& emptyCopy = {});

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_LINE_COPY_H
