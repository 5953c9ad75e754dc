// The line end a file is written with, chosen from the lines read: LF when
// every line that ended did so with LF (a git checkout may leave a file
// so), else CR LF. A file with mixed line ends, or with no line end at all,
// is written with CR LF.
#ifndef HWSDUP_TEXTIO_LINE_END_H
#define HWSDUP_TEXTIO_LINE_END_H

#include "text/byte_string.h"
#include "textio/file_reader.h"

namespace hwsdup {

class LineEndTally {
 public:
  void note(LineEnd end) {
    if (end == LineEnd::Lf) sawLf_ = true;
    if (end == LineEnd::CrLf) sawCrLf_ = true;
  }
  LineEnd chosen() const { return sawLf_ && !sawCrLf_ ? LineEnd::Lf : LineEnd::CrLf; }

 private:
  bool sawLf_ = false;
  bool sawCrLf_ = false;
};

// The bytes of a written line end: "\n" for Lf, "\r\n" for anything else.
inline const char* lineEndBytes(LineEnd end) { return end == LineEnd::Lf ? "\n" : "\r\n"; }

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_LINE_END_H
