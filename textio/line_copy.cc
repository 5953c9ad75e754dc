#include "textio/line_copy.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "text/byte_search.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kMostLineMarks = 4;
// Lines gone through are written together, so many occurrences at a time.
constexpr std::size_t kHitsWrittenAtOnce = 64;
const std::string_view kLineEnd = "\r\n";

// A mark as the copy searches for it.
struct Mark {
  Mark(const LineMark& mark)
      : text(mark.text),
        replacement(mark.replacement),
        mostPerLine(mark.mostPerLine),
        use(mark.use ? &mark.use : nullptr),
        forms(mark.forms.get()),
        firstAnchor(forms ? forms->firstAnchor() : 0),
        anchors(text[firstAnchor],
                (forms ? forms->lastAnchor() : text.size() - 1) - firstAnchor,
                text[forms ? forms->lastAnchor() : text.size() - 1]) {}

  bool occursIn(std::string_view lines, std::size_t at) const {
    if (forms) return forms->occursAt(lines, at);
    return lines.size() - at >= text.size() &&
           sameBytes(lines.data() + at, text.data(), text.size());
  }

  std::string_view text;  // not empty
  std::string_view replacement;
  std::size_t mostPerLine;
  const std::function<MarkUse(std::string_view, std::size_t)>* use;
  const MarkForms* forms;
  std::size_t firstAnchor;
  BytePair anchors;  // from firstAnchor
  // Within the line numbered `line`: how many are replaced, and where the
  // search for the next goes on.
  std::size_t line = kNone;
  std::size_t replaced = 0;
  std::size_t searchFrom = 0;
};

// memcpy, without its call for up to 32 bytes: two copies of a fixed size
// that may overlap.
inline void copyBytes(char* to, const char* from, std::size_t count) {
  if (count > 32) {
    std::memcpy(to, from, count);
  } else if (count >= 16) {
    char head[16], tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + count - 16, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + count - 16, tail, 16);
  } else if (count >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + count - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + count - 8, &tail, 8);
  } else if (count >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
  } else {
    for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
  }
}

// An occurrence of a mark in the text being copied.
struct Hit {
  std::size_t at;
  Mark* mark;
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
        marks_.emplace_back(mark);
    }
    // With every line edited, only the line ends are searched.
    if (editEveryLine_) marks_.clear();
    for (const Mark& mark : marks_)
      reach_ = std::max(reach_, mark.firstAnchor + mark.anchors.distance());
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
  // a time, which then goes straight to the system. Most pieces are a few
  // bytes, between two marks.
  void write(std::string_view bytes) {
    if (bytes.size() <= kChannelBufferBytes - used_) {
      copyBytes(&out_[used_], bytes.data(), bytes.size());
      used_ += bytes.size();
      return;
    }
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

  // Writes the text from where the copy stands up to `upTo`.
  void copyUpTo(std::size_t upTo) {
    write(text_.substr(copied_, upTo - copied_));
    copied_ = upTo;
  }

  // The lines of the read-ahead that end in it; gives how many bytes they
  // take up.
  std::size_t copyWholeLines(std::string_view block) {
    const std::size_t lastLineFeed = findLastByte(block, '\n');
    if (lastLineFeed == kNone) return 0;
    startText(block);
    if (editEveryLine_)
      editLines(lastLineFeed + 1);
    else
      scan(lastLineFeed + 1);
    copyUpTo(lastLineFeed + 1);
    return lastLineFeed + 1;
  }

  // The line that runs on past the read-ahead, or the last line when no LF
  // ends it, gathered whole. False when there is none.
  bool copyLineAcrossReadAhead() {
    if (!readLine(from_, &gathered_)) return false;
    startText(gathered_);
    if (editEveryLine_) {
      editLine(0, gathered_.size());
    } else {
      scan(gathered_.size());
    }
    copyUpTo(gathered_.size());
    write(kLineEnd);
    return true;
  }

  void startText(std::string_view text) {
    text_ = text;
    copied_ = 0;
    lineStart_ = 0;
  }

  // Every line up to `end` through the edit.
  void editLines(std::size_t end) {
    for (std::size_t start = 0; start < end;) {
      const std::size_t lineFeed = findByte(text_, start, '\n');
      const bool crLf = lineFeed > start && text_[lineFeed - 1] == '\r';
      editLine(start, crLf ? lineFeed - 1 : lineFeed);
      if (!crLf) lineFeedAlone(lineFeed);
      start = lineFeed + 1;
    }
  }

  void editLine(std::size_t start, std::size_t end) {
    copyUpTo(start);
    edited_.assign(text_.data() + start, end - start);
    edit_(edited_);
    write(edited_);
    copied_ = end;
  }

  // An LF with no CR before it is written as CR LF.
  void lineFeedAlone(std::size_t lineFeed) {
    copyUpTo(lineFeed);
    write(kLineEnd);
    copied_ = lineFeed + 1;
  }

  // Goes through the text up to `end` in order: each occurrence of a mark
  // opens its line or joins the open one, and each LF ends a line. Lines
  // without an occurrence are left to the next copyUpTo whole.
  void scan(std::size_t end) {
    switch (marks_.size()) {
      case 0: return scanFor<0>(end);
      case 1: return scanFor<1>(end);
      case 2: return scanFor<2>(end);
      case 3: return scanFor<3>(end);
      default: return scanFor<kMostLineMarks>(end);
    }
  }

  // With the number of marks known, the masks of a step stay in registers.
  template <std::size_t kMarks>
  void scanFor(std::size_t end) {
    const char* const bytes = text_.data();
    const std::size_t size = text_.size();
    Mark* marks[kMarks + 1];
    std::size_t offsets[kMarks + 1];
    BytePair pairs[kMarks + 1];
    for (std::size_t k = 0; k < kMarks; ++k) {
      marks[k] = &marks_[k];
      offsets[k] = marks_[k].firstAnchor;
      pairs[k] = marks_[k].anchors;
    }
    const BytePair lineFeed('\n', 0, '\n');
    std::size_t at = 0;
    // Two masks of places at a time while every byte they read is in the
    // text.
    constexpr std::size_t kStep = 2 * kMaskBytes;
    auto twoMasks = [](const BytePair& pair, const char* from) {
      return pair.maskAt(from) | pair.maskAt(from + kMaskBytes) << kMaskBytes;
    };
    const std::size_t steps = std::min(end, size > reach_ ? size - reach_ : 0);
    for (; at + kStep <= steps; at += kStep) {
      std::uint32_t masks[kMarks + 1];
      const std::uint32_t lineFeeds = twoMasks(lineFeed, bytes + at);
      std::uint32_t any = lineFeeds;
      for (std::size_t k = 0; k < kMarks; ++k) {
        masks[k] = twoMasks(pairs[k], bytes + at + offsets[k]);
        any |= masks[k];
      }
      for (; any; any &= any - 1) {
        const std::size_t bit = lowestSetBit(any);
        const std::uint32_t here = std::uint32_t{1} << bit;
        for (std::size_t k = 0; k < kMarks; ++k)
          if (masks[k] & here) candidate(*marks[k], at + bit);
        if (lineFeeds & here) lineFeedAt(at + bit);
      }
    }
    for (; at < end; ++at) {
      for (std::size_t k = 0; k < kMarks; ++k)
        if (size - at > offsets[k] + pairs[k].distance() && pairs[k].at(bytes + at + offsets[k]))
          candidate(*marks[k], at);
      if (bytes[at] == '\n') lineFeedAt(at);
    }
    if (lineOpen_) closeLine(size);  // a gathered line
    writeHits();
  }

  // Each occurrence is decided on as it is found, as far as its line is
  // not needed: one that may run on past its line's end, or a mark with a
  // use, leaves the line to be decided on at its end.
  void candidate(Mark& mark, std::size_t at) {
    if (!mark.occursIn(text_, at)) return;
    if (!lineOpen_) {
      lineOpen_ = true;
      ++line_;
    }
    if (mark.line != line_) {
      mark.line = line_;
      mark.replaced = 0;
      mark.searchFrom = 0;
    }
    if (at < mark.searchFrom) return;
    if (hitCount_ == hits_.size()) hits_.resize(2 * hits_.size());
    hits_[hitCount_++] = {at, &mark};
    if (mark.use) {
      lineDecided_ = false;
      return;
    }
    // More than it may have, or two that overlap.
    const std::size_t hitEnd = at + mark.text.size();
    lineEdited_ = lineEdited_ || ++mark.replaced > mark.mostPerLine || at < replacedEnd_;
    mark.searchFrom = hitEnd;
    replacedEnd_ = hitEnd;
  }

  void lineFeedAt(std::size_t lineFeed) {
    const bool crLf = lineFeed > lineStart_ && text_[lineFeed - 1] == '\r';
    if (lineOpen_) closeLine(crLf ? lineFeed - 1 : lineFeed);
    if (!crLf) {
      writeHits();
      lineFeedAlone(lineFeed);
    }
    lineStart_ = lineFeed + 1;
  }

  // The open line ends at `end`: its occurrences stay to be written with
  // those of the lines after it, unless it goes to the edit.
  void closeLine(std::size_t end) {
    lineOpen_ = false;
    const Hit& last = hits_[hitCount_ - 1];
    if (!lineDecided_ || last.at + last.mark->text.size() > end) decideLine(end);
    if (lineEdited_) {
      hitCount_ = lineFirstHit_;
      writeHits();
      editLine(lineStart_, end);
    }
    lineFirstHit_ = hitCount_;
    if (hitCount_ >= kHitsWrittenAtOnce) writeHits();
    lineDecided_ = true;
    lineEdited_ = false;
    replacedEnd_ = 0;
  }

  // Writes the text up to each occurrence of the lines gone through, and
  // its replacement; the rest goes with the next copyUpTo.
  void writeHits() {
    for (std::size_t i = 0; i < hitCount_; ++i) {
      const Hit& hit = hits_[i];
      copyUpTo(hit.at);
      write(hit.mark->replacement);
      copied_ = hit.at + hit.mark->text.size();
    }
    hitCount_ = lineFirstHit_ = 0;
  }

  // Decides on the open line's occurrences in order of position, with the
  // line known, and keeps those replaced.
  void decideLine(std::size_t end) {
    const std::size_t start = lineStart_;
    for (Mark& mark : marks_) {
      mark.replaced = 0;
      mark.searchFrom = start;
    }
    lineEdited_ = false;
    std::size_t kept = lineFirstHit_, keptEnd = 0;
    for (std::size_t i = lineFirstHit_; i < hitCount_ && !lineEdited_; ++i) {
      const Hit hit = hits_[i];
      Mark& mark = *hit.mark;
      const std::size_t hitEnd = hit.at + mark.text.size();
      if (hit.at < mark.searchFrom || hitEnd > end) continue;
      const MarkUse use = mark.use
                              ? (*mark.use)(text_.substr(start, end - start), hit.at - start)
                              : MarkUse::Replace;
      if (use == MarkUse::Keep) {
        mark.searchFrom = hit.at + 1;
        continue;
      }
      lineEdited_ = use == MarkUse::EditLine || ++mark.replaced > mark.mostPerLine ||
                    (kept > lineFirstHit_ && hit.at < keptEnd);
      mark.searchFrom = hitEnd;
      hits_[kept++] = hit;
      keptEnd = hitEnd;
    }
    hitCount_ = kept;
  }

  const std::int32_t from_, to_;
  const std::function<void(ByteString&)>& edit_;
  std::vector<Mark> marks_;
  std::size_t reach_ = 0;  // the farthest byte a mark's mask reads past its place
  bool editEveryLine_ = false;  // a mark is empty
  std::string_view text_;   // the read-ahead, or gathered_
  std::size_t copied_ = 0;  // how much of text_ is written or replaced
  // The line gone through now, from lineStart_; open once it holds an
  // occurrence, until its end.
  std::size_t lineStart_ = 0;
  bool lineOpen_ = false;
  std::size_t line_ = 0;  // a number for the open line, new for each
  // The occurrences to replace, of the lines gone through and then of the
  // open line from lineFirstHit_, in order of position: the first
  // hitCount_ of hits_.
  std::vector<Hit> hits_ = std::vector<Hit>(2 * kHitsWrittenAtOnce);
  std::size_t hitCount_ = 0;
  std::size_t lineFirstHit_ = 0;
  // What is known of that line from its occurrences so far: whether it goes
  // to the edit, where the last replaced one ends, and whether that is all
  // (no occurrence waits for the line to be known).
  bool lineEdited_ = false;
  std::size_t replacedEnd_ = 0;
  bool lineDecided_ = true;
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
