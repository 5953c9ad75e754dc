#include "textio/line_copy.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
const std::string_view kLineEnd = "\r\n";

// A mark as the copy searches for it.
struct Mark {
  std::string_view text;  // not empty
  std::string_view replacement;
  std::size_t mostPerLine;
  const std::function<MarkUse(std::string_view, std::size_t)>* use;
  const std::function<std::size_t(std::string_view, std::size_t)>* find;
  // Where it next occurs in the text being copied, at or after where the
  // last search began (kNone: nowhere).
  std::size_t next;
};

// The first `mark` (not empty) in `text` at or after `from`, or kNone. The
// library's search of a string view goes byte by byte; this one lets
// memchr skip to each candidate first byte.
std::size_t findMark(std::string_view text, std::string_view mark, std::size_t from) {
  const std::size_t size = mark.size();
  if (from > text.size() || text.size() - from < size) return kNone;
  const char* at = text.data() + from;
  const char* const last = text.data() + text.size() - size;
  for (;;) {
    at = static_cast<const char*>(
        std::memchr(at, mark[0], static_cast<std::size_t>(last - at) + 1));
    if (!at) return kNone;
    if (size == 1 || (at[1] == mark[1] && std::memcmp(at + 2, mark.data() + 2, size - 2) == 0))
      return static_cast<std::size_t>(at - text.data());
    if (at++ == last) return kNone;
  }
}

struct Hit {
  std::size_t at;
  const Mark* mark;
};

class LineCopy {
 public:
  LineCopy(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
           const std::function<void(ByteString&)>& edit)
      : from_(from), to_(to), edit_(edit), out_(kChannelBufferBytes, '\0') {
    for (const LineMark& mark : marks) {
      if (mark.text.empty())
        editEveryLine_ = true;
      else
        marks_.push_back({mark.text, mark.replacement, mark.mostPerLine,
                          mark.use ? &mark.use : nullptr, mark.find ? &mark.find : nullptr,
                          kNone});
    }
  }

  LineCopyEnd run() {
    bool read = copyAll();
    // The channel keeps the last part in this buffer until it is closed.
    out_.resize(used_);
    ok_ = writeChannelBuffer(to_, std::move(out_)) && ok_;
    if (!ok_) return LineCopyEnd::WriteFailed;
    return read ? LineCopyEnd::Copied : LineCopyEnd::ReadFailed;
  }

 private:
  // False when a read failed before the end; stops at a failed write too.
  bool copyAll() {
    while (ok_) {
      const unsigned char* bytes = nullptr;
      std::size_t count = 0;
      ByteRead got = peekChannel(from_, &bytes, &count);
      if (got != ByteRead::Byte) return got == ByteRead::End;
      std::size_t whole = copyWholeLines(
          std::string_view(reinterpret_cast<const char*>(bytes), count));
      takeFromChannel(from_, whole);
      if (whole < count && !copyLineAcrossReadAhead()) return atEndOfChannel(from_) != 0;
    }
    return true;
  }

  // The copy is gathered in out_ and handed to the channel a full buffer at
  // a time, which then goes straight to the system.
  void write(std::string_view bytes) {
    while (bytes.size() > kChannelBufferBytes - used_) {
      std::size_t room = kChannelBufferBytes - used_;
      std::memcpy(&out_[used_], bytes.data(), room);
      used_ += room;
      bytes.remove_prefix(room);
      handOver();
    }
    std::memcpy(&out_[used_], bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  void handOver() {
    ok_ = writeChannel(to_, std::string_view(out_.data(), used_)) && ok_;
    used_ = 0;
  }

  // Where `mark` next occurs in the text at or after `from`.
  std::size_t occurrence(const Mark& mark, std::size_t from) const {
    if (!mark.find) return findMark(text_, mark.text, from);
    if (from > text_.size()) return kNone;
    return (*mark.find)(text_, from);
  }

  // Starts on a new text to copy from: the read-ahead or a gathered line.
  void startText(std::string_view text) {
    text_ = text;
    copied_ = 0;
    nearest_ = kNone;
    for (Mark& mark : marks_) {
      mark.next = occurrence(mark, 0);
      if (mark.next < nearest_) nearest_ = mark.next;
    }
  }

  // Writes the text from where the copy stands up to `upTo`.
  void copyUpTo(std::size_t upTo) {
    write(text_.substr(copied_, upTo - copied_));
    copied_ = upTo;
  }

  // The lines of the read-ahead that end in it; gives how many bytes they
  // take up.
  std::size_t copyWholeLines(std::string_view block) {
    startText(block);
    std::size_t start = 0;
    for (;;) {
      const void* lf = std::memchr(block.data() + start, '\n', block.size() - start);
      if (!lf) break;
      std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - block.data());
      std::size_t contentEnd = end > start && block[end - 1] == '\r' ? end - 1 : end;
      // Most lines hold no mark: none occurs before the line's end.
      if (nearest_ < contentEnd || editEveryLine_) copyLine(start, contentEnd);
      if (contentEnd == end) {  // an LF alone
        copyUpTo(end);
        write(kLineEnd);
        copied_ = end + 1;
      }
      start = end + 1;
    }
    copyUpTo(start);
    return start;
  }

  // The line that runs on past the read-ahead, or the last line when no LF
  // ends it, gathered whole. False when there is none.
  bool copyLineAcrossReadAhead() {
    if (!readLine(from_, &gathered_)) return false;
    startText(gathered_);
    copyLine(0, gathered_.size());
    copyUpTo(gathered_.size());
    write(kLineEnd);
    return true;
  }

  // Copies the line [start, end) of the text, up to its last mark, with the
  // marks replaced or the whole line as `edit` leaves it; the rest goes
  // with the next copyUpTo.
  void copyLine(std::size_t start, std::size_t end) {
    hits_.clear();
    bool whole = editEveryLine_;
    nearest_ = kNone;
    for (Mark& mark : marks_) {
      if (mark.next < start) mark.next = occurrence(mark, start);
      for (std::size_t replaced = 0;
           !whole && mark.next != kNone && mark.next + mark.text.size() <= end;) {
        MarkUse use = mark.use
                          ? (*mark.use)(text_.substr(start, end - start), mark.next - start)
                          : MarkUse::Replace;
        if (use == MarkUse::Keep) {
          mark.next = occurrence(mark, mark.next + 1);
          continue;
        }
        if (use == MarkUse::EditLine || ++replaced > mark.mostPerLine) {
          whole = true;
          break;
        }
        hits_.push_back({mark.next, &mark});
        mark.next = occurrence(mark, mark.next + mark.text.size());
      }
      if (mark.next < nearest_) nearest_ = mark.next;
    }
    if (!whole && hits_.empty()) return;
    if (!whole) {
      // Into order of position (a line holds few), and none may overlap.
      for (std::size_t i = 1; i < hits_.size(); ++i)
        for (std::size_t j = i; j > 0 && hits_[j].at < hits_[j - 1].at; --j)
          std::swap(hits_[j], hits_[j - 1]);
      for (std::size_t i = 1; i < hits_.size() && !whole; ++i)
        whole = hits_[i].at < hits_[i - 1].at + hits_[i - 1].mark->text.size();
    }
    if (whole) {
      copyUpTo(start);
      edited_.assign(text_.data() + start, end - start);
      edit_(edited_);
      write(edited_);
      copied_ = end;
      return;
    }
    for (const Hit& hit : hits_) {
      copyUpTo(hit.at);
      write(hit.mark->replacement);
      copied_ = hit.at + hit.mark->text.size();
    }
  }

  const std::int32_t from_, to_;
  const std::function<void(ByteString&)>& edit_;
  std::vector<Mark> marks_;
  bool editEveryLine_ = false;  // a mark is empty
  std::string_view text_;   // the read-ahead, or gathered_
  std::size_t copied_ = 0;  // how much of text_ is written or replaced
  std::size_t nearest_ = kNone;  // the least `next` of the marks
  std::vector<Hit> hits_;
  ByteString gathered_;
  ByteString edited_;
  ByteString out_;  // kChannelBufferBytes long
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace

LineCopyEnd copyLines(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
                      const std::function<void(ByteString& line)>& edit) {
  return LineCopy(from, to, marks, edit).run();
}

}  // namespace hwsdup
