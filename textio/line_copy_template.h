// The line copy of line_copy.h, as a template over the class of the marks'
// other forms: made for the one class a caller's marks all have, its checks
// are called directly, and most of them inlined, at each place the copy
// stops at. Included by line_copy.cc and by a caller that names its class.
#ifndef HWSDUP_TEXTIO_LINE_COPY_TEMPLATE_H
#define HWSDUP_TEXTIO_LINE_COPY_TEMPLATE_H

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "text/byte_search.h"
#include "textio/channels.h"
#include "textio/line_copy.h"
#include "textio/line_fields.h"

// For the work done at each place the step through the text stops at: a
// call a place would cost about as much as the check of it, and a rare path
// written out in the loop would have the loop keep its state in memory.
#if defined(__GNUC__) || defined(__clang__)
#define HWSDUP_ALWAYS_INLINE __attribute__((always_inline)) inline
#define HWSDUP_NEVER_INLINE __attribute__((noinline))
#elif defined(_MSC_VER)
#define HWSDUP_ALWAYS_INLINE __forceinline
#define HWSDUP_NEVER_INLINE __declspec(noinline)
#else
#define HWSDUP_ALWAYS_INLINE inline
#define HWSDUP_NEVER_INLINE
#endif

namespace hwsdup {
namespace line_copy_detail {

constexpr std::size_t kNone = std::string_view::npos;
constexpr std::size_t kMostLineMarks = 4;
// Lines gone through are written together, so many occurrences at a time.
constexpr std::size_t kHitsWrittenAtOnce = 64;
constexpr std::string_view kLineEnd = "\r\n";

inline bool holdsLineEndByte(std::string_view text) {
  return text.find('\r') != kNone || text.find('\n') != kNone;
}

// A mark as the copy searches for it, its other forms told by a Forms.
template <class Forms>
struct Mark {
  Mark(const LineMark& mark)
      : text(mark.text),
        replacement(mark.replacement),
        mostPerLine(mark.mostPerLine),
        forms(static_cast<const Forms*>(mark.forms.get())),
        firstAnchor(forms ? forms->firstAnchor() : 0),
        anchors(anchorsFrom(firstAnchor, forms ? forms->lastAnchor() : text.size() - 1)) {
    if (shortReplacement) std::memcpy(replacement64, replacement.data(), replacement.size());
  }

  // Without other forms a mark's anchors are its first and last bytes.
  BytePair anchorsFrom(std::size_t first, std::size_t last) const {
    return BytePair(text[first], last - first, text[last]);
  }

  bool occursIn(std::string_view in, std::size_t at) const {
    if (forms) return forms->occursAt(in, at);
    return in.size() - at >= text.size() && sameBytes(in.data() + at, text.data(), text.size());
  }

  bool textMayStartAt(std::string_view in, std::size_t at) const {
    return !forms || forms->textMayStartAt(in, at);
  }

  std::string_view text;  // not empty, no CR or LF in it
  std::string_view replacement;
  // The replacement and bytes after it, 64 in all, when it is no longer:
  // it is then written 64 bytes at a time.
  char replacement64[64] = {};
  bool shortReplacement = replacement.size() <= 64;
  std::size_t mostPerLine;
  const Forms* forms;
  std::size_t firstAnchor;
  BytePair anchors;  // from firstAnchor
  // Where the next occurrence may start.
  std::size_t searchFrom = 0;
};

// An occurrence of a mark to replace: its place and its mark's index.
struct Hit {
  std::uint32_t at;
  std::uint32_t mark;
};

// The text is gone through a step at a time, 64 places where a word holds
// 64 bits and 32 elsewhere: a mask of a step has a bit a place.
using StepMask =
    std::conditional_t<sizeof(std::size_t) >= 8, std::uint64_t, std::uint32_t>;
constexpr std::size_t kStepBytes = 8 * sizeof(StepMask);

inline StepMask stepMaskAt(const BytePair& pair, const char* at) {
  StepMask mask = 0;
  for (std::size_t part = 0; part < kStepBytes; part += kWideMaskBytes)
    mask |= StepMask{pair.wideMaskAt(at + part)} << part;
  return mask;
}

inline void stepLineEnds(const char* at, StepMask* lineFeeds, StepMask* returns) {
  StepMask feeds = 0, crs = 0;
  for (std::size_t part = 0; part < kStepBytes; part += kWideMaskBytes) {
    std::uint32_t partFeeds = 0, partReturns = 0;
    lineEndMasks(at + part, &partFeeds, &partReturns);
    feeds |= StepMask{partFeeds} << part;
    crs |= StepMask{partReturns} << part;
  }
  *lineFeeds = feeds;
  *returns = crs;
}
// A step that stops somewhere: where each mark's anchors stand, its LFs
// and those with no CR before them, and where the line open at its start
// starts.
struct StepStop {
  std::size_t at;
  std::size_t lineStart;
  StepMask lineFeeds;
  StepMask alone;
  StepMask marks[kMostLineMarks];
};
constexpr std::size_t kStopsAtOnce = 256;

// The step through a text for kMarks marks, at places counted from `base`
// at its first byte.
template <std::size_t kMarks>
struct StepSearch {
  std::size_t offsets[kMarks + 1];  // of each mark's first anchor
  BytePair pairs[kMarks + 1];       // each mark's anchors
  std::size_t base = 0;
  std::size_t lineStart = 0;  // of the line open where the step stands

  // Steps from `at` while their masks read below `steps` and fewer than
  // kStopsAtOnce of them stopped; gives where it ends, and *count of
  // `stops`. Every step is written down and only one that stops is kept,
  // without a branch on it.
  std::size_t run(const char* bytes, std::size_t at, std::size_t steps, StepStop* stops,
                  std::size_t* count) {
    std::size_t kept = 0;
    std::size_t line = lineStart;
    StepMask returnBefore = at > 0 && bytes[at - 1] == '\r';
    for (; at + kStepBytes <= steps && kept < kStopsAtOnce; at += kStepBytes) {
      // All masks before any is written down: a write to `stops` might
      // be to the text, as far as the compiler knows, and would read it
      // again.
      StepMask masks[kMarks + 1];
      StepMask any = 0;
      for (std::size_t k = 0; k < kMarks; ++k) {
        masks[k] = stepMaskAt(pairs[k], bytes + at + offsets[k]);
        any |= masks[k];
      }
      StepMask lineFeeds = 0, returns = 0;
      stepLineEnds(bytes + at, &lineFeeds, &returns);
      const StepMask alone = lineFeeds & ~(returns << 1 | returnBefore);
      returnBefore = returns >> (kStepBytes - 1);
      StepStop& stop = stops[kept];
      for (std::size_t k = 0; k < kMarks; ++k) stop.marks[k] = masks[k];
      stop.at = at;
      stop.lineStart = line;
      stop.lineFeeds = lineFeeds;
      stop.alone = alone;
      kept += (any | alone) != 0;
      const std::size_t next = base + at + highestSetBit(lineFeeds | 1) + 1;
      line = lineFeeds ? next : line;
    }
    lineStart = line;
    *count = kept;
    return at;
  }

  // The step of `count` places (at most kStepBytes) from `at`, of a text
  // of `size` bytes, where a mask may read past its end: a byte at a time.
  StepStop runByBytes(const char* bytes, std::size_t size, std::size_t at, std::size_t count) {
    StepStop stop{at, lineStart, 0, 0, {}};
    for (std::size_t j = 0; j < count; ++j) {
      const std::size_t place = at + j;
      for (std::size_t k = 0; k < kMarks; ++k)
        if (size - place > offsets[k] + pairs[k].distance() &&
            pairs[k].at(bytes + place + offsets[k]))
          stop.marks[k] |= StepMask{1} << j;
      if (bytes[place] != '\n') continue;
      stop.lineFeeds |= StepMask{1} << j;
      if (place == 0 || bytes[place - 1] != '\r') stop.alone |= StepMask{1} << j;
      lineStart = base + place + 1;
    }
    return stop;
  }
};

// How a line longer than the read-ahead is copied, once gone through.
// NoLine: there was none, only blanks to the end (or a read failed).
// StartOver: part of it was written as it was gone through, and it must be
// gathered or edited after all.
enum class LongLine { Streamed, Gathered, Edited, NoLine, ReadFailed, StartOver };

// Places are where the copy stands in the text it goes through: the
// read-ahead, or a line gathered whole, or a line longer than the
// read-ahead, counted from the line's start over the pieces of it read in
// turn (base_ is then where the piece in text_ starts).
template <class Forms>
class LineCopy {
 public:
  LineCopy(std::int32_t from, std::int32_t to, const std::vector<LineMark>& marks,
           const std::function<void(ByteString&)>& edit, bool writeLongLinesAsFound)
      : from_(from),
        to_(to),
        edit_(edit),
        writeAsFound_(writeLongLinesAsFound),
        out_(kChannelBufferBytes, '\0') {
    for (const LineMark& mark : marks) {
      if (mark.text.empty() || holdsLineEndByte(mark.text))
        editEveryLine_ = true;
      else
        marks_.emplace_back(mark);
    }
    // With every line edited, only the line ends are searched.
    if (editEveryLine_) marks_.clear();
    for (const Mark<Forms>& mark : marks_) {
      shortReplacements_ = shortReplacements_ && mark.shortReplacement;
      reach_ = std::max(reach_, mark.firstAnchor + mark.anchors.distance());
      // An occurrence is decided on with its bytes and the two after it
      // in the text.
      margin_ = std::max(margin_, mark.text.size() + 2);
    }
  }

  // Whether the copy stopped at a long line it had written in part, and
  // must be made again from the start with such lines read twice.
  bool startsOver() const { return startOver_ && ok_; }

  LineCopyEnd run() {
    bool read = copyAll();
    // What is left of a copy that is made again is not written.
    if (startsOver()) return LineCopyEnd::Copied;
    // The channel keeps the last part in this buffer until it is closed.
    out_.resize(used_);
    ok_ = writeChannelBuffer(to_, std::move(out_)) && ok_;
    if (!ok_) return LineCopyEnd::WriteFailed;
    return read ? LineCopyEnd::Copied : LineCopyEnd::ReadFailed;
  }

 private:
  // False when a read failed before the end; stops at a failed write too.
  bool copyAll() {
    while (ok_ && !startOver_) {
      const unsigned char* bytes = nullptr;
      std::size_t count = 0;
      ByteRead got = peekChannel(from_, &bytes, &count);
      if (got != ByteRead::Byte) return got == ByteRead::End;
      std::size_t whole = copyWholeLines(
          std::string_view(reinterpret_cast<const char*>(bytes), count));
      takeFromChannel(from_, whole);
      if (whole == count) continue;
      // The line that runs on past the read-ahead most often ends soon after:
      // the read-ahead is filled up from its start and looked at again.
      const ByteRead more = topUpChannel(from_);
      if (more == ByteRead::Failed) return false;
      if (more == ByteRead::Byte) continue;
      const LongLine line = copyLineAcrossReadAhead();
      if (line == LongLine::ReadFailed) return false;
      startOver_ = line == LongLine::StartOver;
      if (line == LongLine::NoLine) return atEndOfChannel(from_) != 0;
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
    writeHits();
    copyUpTo(lastLineFeed + 1);
    return lastLineFeed + 1;
  }

  // A line with no LF in a full read-ahead from its start is gone through
  // in pieces, straight from the file, and written as it is gone through,
  // or when the copy cannot be made again, read again and written. It is
  // gathered whole only for the edit, or when it ends the file without an
  // LF, or cannot be cut into pieces: a line written in part then has the
  // copy start over, and one not yet written is read again. A read-ahead
  // that is not full holds the last line, without an LF, which is gathered
  // at once.
  LongLine copyLineAcrossReadAhead() {
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    std::uint32_t origin = 0;
    // A channel that may be written cannot be read twice.
    if (peekChannel(from_, &bytes, &count) != ByteRead::Byte || count < kChannelBufferBytes ||
        editEveryLine_ || !channelReadPosition(from_, &origin))
      return gatherLine(editEveryLine_);
    std::size_t length = 0;
    bool written = false;
    const LongLine found = goThroughLongLine(origin, &length, &written);
    if (found == LongLine::ReadFailed || (writeAsFound_ && found == LongLine::Streamed))
      return found;
    if (written) return LongLine::StartOver;
    // Nothing of it is written yet: it is read again from its start.
    if (!moveChannelTo(from_, origin)) return LongLine::ReadFailed;
    if (found == LongLine::Streamed) return writeLongLine(length);
    return gatherLine(found == LongLine::Edited);
  }

  // The line gathered whole from where the channel stands: to the edit
  // when `edited`, else gone through as it is.
  LongLine gatherLine(bool edited) {
    if (!readLine(from_, &line_)) return LongLine::NoLine;
    startText(line_);
    if (edited) {
      editLine(0, line_.size());
    } else {
      scan(line_.size());
      writeHits();
    }
    copyUpTo(line_.size());
    write(kLineEnd);
    return edited ? LongLine::Edited : LongLine::Gathered;
  }

  // Goes through the long line from `origin`, where the channel stands with
  // a full read-ahead, piece by piece: Streamed, with *length the bytes
  // before its LF, when no occurrence sends it to the edit; Edited when one
  // does; Gathered when the line ends the file without an LF or cannot be
  // cut into pieces. Written as it is gone through (and taken from the
  // channel with its LF, when Streamed) when the copy can be made again,
  // with *written telling whether any of it was; else only its occurrences
  // are kept.
  LongLine goThroughLongLine(std::uint32_t origin, std::size_t* length, bool* written) {
    startLine();
    findingOnly_ = true;
    copied_ = 0;
    LongLine found = LongLine::Gathered;
    bool returnBeforePiece = false;  // the byte before the piece in text_
    for (std::size_t base = 0; found == LongLine::Gathered && ok_;) {
      const unsigned char* bytes = nullptr;
      std::size_t count = 0;
      const ByteRead got = peekChannel(from_, &bytes, &count);
      if (got != ByteRead::Byte) {
        if (got == ByteRead::Failed) found = LongLine::ReadFailed;
        break;  // the line ends the file
      }
      text_ = std::string_view(reinterpret_cast<const char*>(bytes), count);
      base_ = base;
      const std::size_t lineFeed = findByte(text_, 0, '\n');
      if (lineFeed != kNone) {
        scan(lineFeed);
        *length = base + lineFeed;
        found = lineEdited_ ? LongLine::Edited : LongLine::Streamed;
        if (found == LongLine::Streamed && writeAsFound_) {
          writePiece(lineFeed);
          // Without marks a piece is cut at its end, and the LF may start
          // the next one.
          writeLineFeedAfter(lineFeed > 0 ? text_[lineFeed - 1] == '\r' : returnBeforePiece);
          takeFromChannel(from_, lineFeed + 1);
        }
        break;
      }
      // A short piece holds the rest of the file.
      const std::size_t cut = count < kChannelBufferBytes ? 0 : cutPlace();
      if (cut == 0) break;
      scan(cut);
      if (lineEdited_) {
        found = LongLine::Edited;
        break;
      }
      if (writeAsFound_) {
        writePiece(cut);
        copied_ -= cut;  // where the copy stands in the next piece
        *written = true;
      }
      returnBeforePiece = text_[cut - 1] == '\r';
      base += cut;
      if (!moveChannelTo(from_, static_cast<std::uint32_t>(origin + base)))
        found = LongLine::ReadFailed;
    }
    findingOnly_ = false;
    base_ = 0;
    return found;
  }

  // Writes the piece of a long line in text_ up to `end`, with the
  // occurrences found in it replaced; they are then forgotten.
  void writePiece(std::size_t end) {
    writeOccurrences(0, hitCount_, base_);
    hitCount_ = 0;
    if (copied_ < end) copyUpTo(end);
  }

  // Where the piece in text_ (of the read-ahead's size) may be cut, with
  // room after it to decide on every occurrence before it: a place where
  // every mark's forms allow it; 0 when there is none in its second half.
  std::size_t cutPlace() const {
    if (margin_ >= text_.size() / 2) return 0;
    for (std::size_t at = text_.size() - margin_; at > text_.size() / 2; --at) {
      bool allowed = true;
      for (const Mark<Forms>& mark : marks_) allowed = allowed && mark.textMayStartAt(text_, at);
      if (allowed) return at;
    }
    return 0;
  }

  // Reads the long line again from where the channel stands and writes it
  // with its occurrences replaced, then its line end.
  LongLine writeLongLine(std::size_t length) {
    std::size_t done = 0;    // the line's bytes taken from the channel
    std::size_t copied = 0;  // and written or replaced
    std::size_t next = 0;    // the next occurrence
    bool returnBeforeLineFeed = false;
    while (done <= length) {
      const unsigned char* bytes = nullptr;
      std::size_t count = 0;
      if (peekChannel(from_, &bytes, &count) != ByteRead::Byte) return LongLine::ReadFailed;
      const std::size_t take = std::min(count, length - done);
      // The piece as text_, from where the copy stands in it (a replaced
      // occurrence may reach past it).
      text_ = std::string_view(reinterpret_cast<const char*>(bytes), take);
      copied_ = copied - done;
      const std::size_t first = next;
      while (next < hitCount_ && hits_[next].at < done + take) ++next;
      writeOccurrences(first, next, done);
      if (copied_ < take) copyUpTo(take);
      copied = done + copied_;
      if (take > 0) returnBeforeLineFeed = text_.back() == '\r';
      done += take;
      if (take < count) {  // the LF is in this piece
        takeFromChannel(from_, take + 1);
        break;
      }
      takeFromChannel(from_, take);
    }
    hitCount_ = 0;
    writeLineFeedAfter(returnBeforeLineFeed);
    return LongLine::Streamed;
  }

  // A long line's end, its bytes written up to its LF: the CR before the
  // LF, when there is one, was written with them.
  void writeLineFeedAfter(bool returnWritten) {
    write(returnWritten ? kLineEnd.substr(1) : kLineEnd);
  }

  void startText(std::string_view text) {
    text_ = text;
    copied_ = 0;
    startLine();
  }

  // Nothing is known yet of the line at place 0, and no occurrence is
  // left to write.
  void startLine() {
    hitCount_ = lineFirstHit_ = 0;
    openLine_ = kNone;
    lineEdited_ = false;
    keptEnd_ = 0;
    for (Mark<Forms>& mark : marks_) mark.searchFrom = 0;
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
  HWSDUP_NEVER_INLINE void lineFeedAlone(std::size_t lineFeed) {
    writeHits();
    copyUpTo(lineFeed);
    write(kLineEnd);
    copied_ = lineFeed + 1;
  }

  // Goes through text_ up to `end` in order: each occurrence of a mark is
  // decided on as it is found, and each LF with no CR before it is written
  // as CR LF. Lines without an occurrence are left to the next copyUpTo
  // whole.
  void scan(std::size_t end) {
    switch (marks_.size()) {
      case 0: return scanFor<0>(end);
      case 1: return scanFor<1>(end);
      case 2: return scanFor<2>(end);
      case 3: return scanFor<3>(end);
      default: return scanFor<kMostLineMarks>(end);
    }
  }

  // The step through the text, with the number of marks known, notes
  // the steps that stop somewhere; they are then handled a batch at a
  // time, so that the step itself keeps its masks in registers.
  template <std::size_t kMarks>
  void scanFor(std::size_t end) {
    const char* const bytes = text_.data();
    const std::size_t size = text_.size();
    StepSearch<kMarks> search;
    for (std::size_t k = 0; k < kMarks; ++k) {
      search.offsets[k] = marks_[k].firstAnchor;
      search.pairs[k] = marks_[k].anchors;
    }
    search.base = base_;
    // Every text is gone through from the start of a line.
    search.lineStart = 0;
    std::size_t at = 0;
    // Steps while every byte their masks read is in the text.
    const std::size_t steps = std::min(end, size > reach_ ? size - reach_ : 0);
    while (at + kStepBytes <= steps) {
      std::size_t count = 0;
      at = search.run(bytes, at, steps, stops_.data(), &count);
      handleStops<kMarks>(count);
    }
    // The rest a byte at a time, as steps of the same kind.
    for (; at < end; at += kStepBytes) {
      stops_[0] = search.runByBytes(bytes, size, at, std::min(end - at, kStepBytes));
      handleStops<kMarks>(1);
    }
  }

  // The places of each step noted, in order: occurrences decided on, and
  // lone LFs written as CR LF.
  template <std::size_t kMarks>
  void handleStops(std::size_t count) {
    // Kept in locals, which no call can change.
    Mark<Forms>* const marks = marks_.data();
    const std::string_view text = text_;
    const std::size_t base = base_;
    for (std::size_t i = 0; i < count; ++i) {
      const StepStop& stop = stops_[i];
      StepMask found = 0;
      for (std::size_t k = 0; k < kMarks; ++k) found |= stop.marks[k];
      for (StepMask any = found | stop.alone; any; any &= any - 1) {
        const std::size_t bit = lowestSetBit(any);
        const StepMask here = StepMask{1} << bit;
        if (found & here) {
          const StepMask before = stop.lineFeeds & (here - 1);
          const std::size_t start =
              before ? base + stop.at + highestSetBit(before) + 1 : stop.lineStart;
          const std::size_t at = stop.at + bit;
          for (std::size_t k = 0; k < kMarks; ++k)
            if (stop.marks[k] & here) candidate(marks[k], k, text, at, base + at, start);
        }
        if (stop.alone & here) lineFeedAlone(stop.at + bit);
      }
    }
  }

  // A place `at` in `text` (`place` in all) where the anchors of mark k
  // stand, in the line that starts at `line`: an occurrence when the mark is
  // there, replaced unless the line goes to the edit.
  HWSDUP_ALWAYS_INLINE void candidate(Mark<Forms>& mark, std::size_t k, std::string_view text,
                                      std::size_t at, std::size_t place, std::size_t line) {
    // Inside the last one of the mark.
    if (place < mark.searchFrom) return;
    if (line != openLine_) openLineAt(line);
    if (lineEdited_ || !mark.occursIn(text, at)) return;
    // More than it may have, or one that overlaps the one before.
    if (++replacedInLine_[k] > mark.mostPerLine || place < keptEnd_) return sendLineToTheEdit(at);
    mark.searchFrom = keptEnd_ = place + mark.text.size();
    if (hitCount_ == hits_.size()) hits_.resize(2 * hits_.size());
    hits_[hitCount_++] = {static_cast<std::uint32_t>(place), static_cast<std::uint32_t>(k)};
  }

  // The first occurrence of a line: the lines before it are done, and
  // their occurrences may be written.
  void openLineAt(std::size_t line) {
    if (hitCount_ >= kHitsWrittenAtOnce && !findingOnly_) writeHits();
    lineFirstHit_ = hitCount_;
    openLine_ = line;
    lineEdited_ = false;
    for (std::size_t& replaced : replacedInLine_) replaced = 0;
  }

  // The open line goes to the edit, from its start to its line end. A long
  // line is only marked so, while it is gone through.
  HWSDUP_NEVER_INLINE void sendLineToTheEdit(std::size_t at) {
    lineEdited_ = true;
    if (findingOnly_) return;
    hitCount_ = lineFirstHit_;
    writeHits();
    const std::size_t start = openLine_;
    const std::size_t lineFeed = findByte(text_, at, '\n');
    std::size_t end = lineFeed == kNone ? text_.size() : lineFeed;
    if (lineFeed != kNone && lineFeed > start && text_[lineFeed - 1] == '\r') --end;
    editLine(start, end);
  }

  // Writes the text up to each occurrence of the lines gone through, and
  // its replacement; the rest goes with the next copyUpTo.
  HWSDUP_NEVER_INLINE void writeHits() {
    writeOccurrences(0, hitCount_, 0);
    hitCount_ = lineFirstHit_ = 0;
  }

  // Writes text_ from where the copy stands up to each of the occurrences
  // hits_[first, last), at their places less `shift`, and their
  // replacements, up to kHitsWrittenAtOnce at a time.
  void writeOccurrences(std::size_t first, std::size_t last, std::size_t shift) {
    while (first < last) {
      const std::size_t end = std::min(last, first + kHitsWrittenAtOnce);
      if (roomForAll(first, end, shift))
        writeOccurrencesIn<true>(first, end, shift);
      else
        writeOccurrencesIn<false>(first, end, shift);
      first = end;
    }
  }

  // Whether every copy of 64 bytes that writing hits_[first, last) makes
  // reads inside text_ and writes inside out_: each occurrence starts by the
  // last one, and each writes its stretch, a replacement of up to 64 bytes
  // and at most 64 bytes past them, which the next writes over.
  bool roomForAll(std::size_t first, std::size_t last, std::size_t shift) const {
    const std::size_t lastAt = hits_[last - 1].at - shift;
    return shortReplacements_ && text_.size() >= 64 && lastAt <= text_.size() - 64 &&
           lastAt - copied_ + 64 * (last - first + 1) <= kChannelBufferBytes - used_;
  }

  // Most stretches between two occurrences, and most replacements, are
  // written 64 bytes at a time (the bytes past them are written over next),
  // without tests of their size; with kRoomForAll, without tests of the
  // room either. Where the copy stands is kept in locals: a write into out_
  // might change any member, as far as the compiler knows, and would have
  // them read again.
  template <bool kRoomForAll>
  void writeOccurrencesIn(std::size_t first, std::size_t last, std::size_t shift) {
    const char* const text = text_.data();
    const std::size_t size = text_.size();
    char* const out = &out_[0];
    std::size_t copied = copied_, used = used_;
    for (std::size_t i = first; i < last; ++i) {
      const std::size_t at = hits_[i].at - shift;
      const Mark<Forms>& mark = marks_[hits_[i].mark];
      const std::size_t replaced = mark.text.size(), replacement = mark.replacement.size();
      if (at - copied <= 64 &&
          (kRoomForAll || (mark.shortReplacement && size - copied >= 64 &&
                           kChannelBufferBytes - used >= 128))) {
        copy64(out + used, text + copied);
        used += at - copied;
        copy64(out + used, mark.replacement64);
        used += replacement;
      } else {
        copied_ = copied;
        used_ = used;
        writeOccurrence(at, mark);
        used = used_;
      }
      copied = at + replaced;
    }
    copied_ = copied;
    used_ = used;
  }

  // An occurrence after a stretch or with a replacement of more than 64
  // bytes, or near the end of text_ or of out_: written as it is.
  HWSDUP_NEVER_INLINE void writeOccurrence(std::size_t at, const Mark<Forms>& mark) {
    copyUpTo(at);
    write(mark.replacement);
  }

  const std::int32_t from_, to_;
  const std::function<void(ByteString&)>& edit_;
  // Whether a long line is written as it is gone through, and whether one
  // so written turned out to need the edit or to be gathered.
  const bool writeAsFound_;
  bool startOver_ = false;
  std::vector<Mark<Forms>> marks_;
  std::size_t reach_ = 0;   // the farthest byte a mark's mask reads past its place
  std::size_t margin_ = 0;  // the bytes an occurrence is decided on with
  bool editEveryLine_ = false;  // a mark is empty or holds a line end
  bool shortReplacements_ = true;  // no replacement is longer than 64 bytes
  std::string_view text_;   // the read-ahead, line_, or a piece of a long line
  std::size_t base_ = 0;    // the place of text_'s first byte
  std::size_t copied_ = 0;  // how much of text_ is written or replaced
  // The place where the line of the last occurrence found starts, whether
  // it goes to the edit, and where that occurrence ends.
  std::size_t openLine_ = kNone;
  bool lineEdited_ = false;
  std::size_t keptEnd_ = 0;
  // How many of each mark are replaced in that line.
  std::size_t replacedInLine_[kMostLineMarks] = {};
  // Whether a long line is gone through to find its occurrences only.
  bool findingOnly_ = false;
  // The occurrences found, of the lines gone through and then of the open
  // line from lineFirstHit_, in order of place: the first hitCount_ of
  // hits_.
  std::vector<Hit> hits_ = std::vector<Hit>(2 * kHitsWrittenAtOnce);
  std::vector<StepStop> stops_ = std::vector<StepStop>(kStopsAtOnce);
  std::size_t hitCount_ = 0;
  std::size_t lineFirstHit_ = 0;
  ByteString line_;
  ByteString edited_;
  ByteString out_;  // kChannelBufferBytes long
  std::size_t used_ = 0;
  bool ok_ = true;
};

}  // namespace line_copy_detail

// copyLines, where every mark's forms (when it has any) are a Forms.
template <class Forms>
LineCopyEnd copyLinesWith(std::int32_t from, std::int32_t to,
                          const std::vector<LineMark>& marks,
                          const std::function<void(ByteString& line)>& edit,
                          const std::function<bool()>& emptyCopy) {
  std::uint32_t start = 0;
  const bool mayStartOver = emptyCopy && channelReadPosition(from, &start);
  bool startsOver = false;
  LineCopyEnd end = LineCopyEnd::Copied;
  {
    line_copy_detail::LineCopy<Forms> once(from, to, marks, edit, mayStartOver);
    end = once.run();
    startsOver = once.startsOver();
  }
  if (!startsOver) return end;
  if (!emptyCopy()) return LineCopyEnd::WriteFailed;
  if (!moveChannelTo(from, start)) return LineCopyEnd::ReadFailed;
  return line_copy_detail::LineCopy<Forms>(from, to, marks, edit, false).run();
}

}  // namespace hwsdup

#undef HWSDUP_ALWAYS_INLINE
#undef HWSDUP_NEVER_INLINE

#endif  // HWSDUP_TEXTIO_LINE_COPY_TEMPLATE_H
