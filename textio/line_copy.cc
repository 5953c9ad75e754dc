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
        anchors(anchorsFrom(firstAnchor, forms ? forms->lastAnchor() : text.size() - 1)) {}

  // Without other forms a mark's anchors are its first and last bytes.
  BytePair anchorsFrom(std::size_t first, std::size_t last) const {
    return BytePair(text[first], last - first, text[last]);
  }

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
  // Within the line being decided on: how many are replaced, and where
  // the search for the next goes on.
  std::size_t replaced = 0;
  std::size_t searchFrom = 0;
};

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
    if (lineOpen()) closeLine(size);  // a gathered line
    writeHits();
  }

  void candidate(Mark& mark, std::size_t at) {
    if (!mark.occursIn(text_, at)) return;
    if (hitCount_ == hits_.size()) hits_.resize(2 * hits_.size());
    hits_[hitCount_++] = {at, &mark};
  }

  bool lineOpen() const { return hitCount_ > lineFirstHit_; }

  void lineFeedAt(std::size_t lineFeed) {
    const bool crLf = lineFeed > lineStart_ && text_[lineFeed - 1] == '\r';
    if (lineOpen()) closeLine(crLf ? lineFeed - 1 : lineFeed);
    if (!crLf) {
      writeHits();
      lineFeedAlone(lineFeed);
    }
    lineStart_ = lineFeed + 1;
  }

  // The open line ends at `end`: its occurrences stay to be written with
  // those of the lines after it, unless it goes to the edit.
  void closeLine(std::size_t end) {
    if (lineGoesToTheEdit(end)) {
      hitCount_ = lineFirstHit_;
      writeHits();
      editLine(lineStart_, end);
    }
    lineFirstHit_ = hitCount_;
    if (hitCount_ >= kHitsWrittenAtOnce) writeHits();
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

  // Decides on the open line's occurrences in order of position, and
  // keeps those replaced; true when the line goes to the edit instead.
  bool lineGoesToTheEdit(std::size_t end) {
    const std::size_t start = lineStart_;
    for (Mark& mark : marks_) {
      mark.replaced = 0;
      mark.searchFrom = start;
    }
    bool edited = false;
    std::size_t kept = lineFirstHit_, keptEnd = 0;
    for (std::size_t i = lineFirstHit_; i < hitCount_ && !edited; ++i) {
      const Hit hit = hits_[i];
      Mark& mark = *hit.mark;
      const std::size_t hitEnd = hit.at + mark.text.size();
      // Inside one replaced before it, or on past the line's end.
      if (hit.at < mark.searchFrom || hitEnd > end) continue;
      const MarkUse use = mark.use
                              ? (*mark.use)(text_.substr(start, end - start), hit.at - start)
                              : MarkUse::Replace;
      if (use == MarkUse::Keep) {
        mark.searchFrom = hit.at + 1;
        continue;
      }
      // More than it may have, or two that overlap.
      edited = use == MarkUse::EditLine || ++mark.replaced > mark.mostPerLine ||
               (kept > lineFirstHit_ && hit.at < keptEnd);
      mark.searchFrom = hitEnd;
      hits_[kept++] = hit;
      keptEnd = hitEnd;
    }
    hitCount_ = kept;
    return edited;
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
  // The occurrences found, of the lines gone through and then of the open
  // line from lineFirstHit_, in order of position: the first hitCount_ of
  // hits_.
  std::vector<Hit> hits_ = std::vector<Hit>(2 * kHitsWrittenAtOnce);
  std::size_t hitCount_ = 0;
  std::size_t lineFirstHit_ = 0;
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
