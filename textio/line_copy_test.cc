#include "textio/line_copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

using testing_support::FaultPlan;
using testing_support::injectFault;
using testing_support::ScratchFolder;

// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string literal(const char (&text)[N]) { return std::string(text, N - 1); }

// Marks the lines handed to the edit.
void bracketLine(ByteString& line) { line = "<" + line + ">"; }

class LineCopyTest : public ::testing::Test {
 protected:
  void TearDown() override {
    sys() = nativeSystemCalls();
    closeChannel(2);
    closeChannel(1);
  }
  // The copy of `source` with the marks, and whether copyLines said it
  // worked: by default as the tool makes it, with long lines written as they
  // are gone through and the copy made again if one needs the edit.
  std::string copied(const std::string& source, const std::vector<LineMark>& marks,
                     bool* ok = nullptr, bool mayStartOver = true) {
    folder.write("from", source);
    EXPECT_TRUE(openChannel(folder.file("from"), kRead, 1));
    EXPECT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
    startedOver = 0;
    bool worked = copyLines(1, 2, marks, bracketLine, emptyCopy(mayStartOver)) ==
                  LineCopyEnd::Copied;
    worked = closeChannel(2) && worked;
    closeChannel(1);
    if (ok) *ok = worked;
    return folder.read("to");
  }
  // Empties "to" on channel 2 for a copy made again, counting in
  // startedOver; none when the copy may not start over.
  std::function<bool()> emptyCopy(bool mayStartOver = true) {
    if (!mayStartOver) return nullptr;
    return [this] {
      ++startedOver;
      emptied = closeChannel(2) && openChannel(folder.file("to"), kCreateWrite, 2);
      return emptied;
    };
  }
  ScratchFolder folder;
  int startedOver = 0;
  bool emptied = false;  // by the last emptyCopy
};

struct CopyCase {
  std::string source;
  std::string copy;
};

TEST_F(LineCopyTest, EveryLineEndsWithCrLfAndKeepsItsBytes) {
  const CopyCase cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb\n", "a\r\nb\r\n"},
      {"a\r\r\n", "a\r\r\n"},
      {"a\rb\r\n", "a\rb\r\n"},
      {"last", "last\r\n"},
      {"last\r", "last\r\r\n"},
      {"\r\n\n\r\n", "\r\n\r\n\r\n"},
      {"a\r\n \t ", "a\r\n"},  // blanks after the last line are no line
      {"a\r\n \tb", "a\r\n \tb\r\n"},
      {literal("  x,\0y \"q\r\n"), literal("  x,\0y \"q\r\n")},
      // A CR that ends the read-ahead, its LF after it.
      {std::string(kChannelBufferBytes - 1, 'a') + "\r\nb\r\n",
       std::string(kChannelBufferBytes - 1, 'a') + "\r\nb\r\n"},
  };
  for (const CopyCase& c : cases)
    EXPECT_BYTES(c.copy, copied(c.source, {})) << testing_support::hexBytes(c.source);
}

TEST_F(LineCopyTest, MarksAreReplacedUpToTheirCountAndOtherLinesEdited) {
  const std::vector<LineMark> marks = {{"ab", "X", 1, {}}, {"cd", "YY", 2, {}}};
  const CopyCase cases[] = {
      {"ab\r\n", "X\r\n"},
      {"1ab2cd3cd4\n", "1X2YY3YY4\r\n"},
      {"cdab\r\n", "YYX\r\n"},
      {"abab\r\n", "<abab>\r\n"},       // two of the first mark
      {"cdcdcd\r\n", "<cdcdcd>\r\n"},   // three of the second
      {"aab\r\nccd\r\n", "aX\r\ncYY\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},     // no mark across a line end
      {"abcd", "XYY\r\n"},
      {"abab\n", "<abab>\r\n"},
      {"cdddcd\r\n", "YYddYY\r\n"},
      // Marks in the last 64 bytes of a file of more: no copy reads past it.
      {std::string(70, '-') + "ab\r\ncd\r\n", std::string(70, '-') + "X\r\nYY\r\n"},
  };
  for (const CopyCase& c : cases)
    EXPECT_BYTES(c.copy, copied(c.source, marks)) << testing_support::hexBytes(c.source);
  // Replacements and stretches between marks of any length.
  for (std::size_t size : {63, 64, 65, 130}) {
    const std::string stretch(size, '-'), replacement(130 - size, 'R');
    EXPECT_BYTES(stretch + replacement + stretch + "YY\r\n",
                 copied(stretch + "ab" + stretch + "cd\r\n", {{"ab", replacement, 1, {}}, marks[1]}))
        << size;
  }
}

TEST_F(LineCopyTest, OverlappingOrEmptyMarksHandTheLineToTheEdit) {
  EXPECT_BYTES("<abc>\r\nX\r\n",
               copied("abc\r\nab\r\n", {{"ab", "X", 1, {}}, {"bc", "Y", 1, {}}}));
  EXPECT_BYTES("<a>\r\n<>\r\n", copied("a\r\n\r\n", {{"", "X", 5, {}}}));
  EXPECT_BYTES("<ab>\r\n", copied("ab\r\n", {{"ab", "X", 0, {}}}));
  // Each occurrence is searched past the one before: the second "aa" of
  // "aaa" lies inside the first.
  EXPECT_BYTES("Xa\r\nXX\r\n", copied("aaa\r\naaaa\r\n", {{"aa", "X", 2, {}}}));
  // A mark that holds a line end byte sends every line to the edit.
  EXPECT_BYTES("<x>\r\n<a\rb>\r\n", copied("x\r\na\rb\r\n", {{"a\rb", "X", 1, {}}}));
}

// The copy as its description gives it, line by line, to set against.
std::string describedCopy(const std::string& source, const std::vector<LineMark>& marks) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t lf; (lf = source.find('\n', start)) != std::string::npos; start = lf + 1) {
    std::string line = source.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  std::string rest = source.substr(start);
  if (rest.find_first_not_of(" \t") != std::string::npos) lines.push_back(rest);
  std::string copy;
  for (std::string& line : lines) {
    struct Found {
      std::size_t at;
      const LineMark* mark;
    };
    std::vector<Found> found;
    bool whole = false;
    for (const LineMark& mark : marks) {
      std::size_t count = 0;
      for (std::size_t at = line.find(mark.text); at != std::string::npos;
           at = line.find(mark.text, at + mark.text.size())) {
        found.push_back({at, &mark});
        ++count;
      }
      whole = whole || count > mark.mostPerLine;
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < found.size(); ++i)
      whole = whole || found[i].at < found[i - 1].at + found[i - 1].mark->text.size();
    if (whole) {
      bracketLine(line);
    } else {
      for (auto it = found.rbegin(); it != found.rend(); ++it)
        line.replace(it->at, it->mark->text.size(), it->mark->replacement);
    }
    copy += line + "\r\n";
  }
  return copy;
}

TEST_F(LineCopyTest, LinesAndMarksAcrossTheReadAheadAsDescribed) {
  // Lines of any length, some longer than the read-ahead, and marks that
  // fall on its edges.
  const std::vector<LineMark> marks = {{"\"m\"", "\"new\"", 1, {}},
                                       {"D:\\w\\m", "D:\\w\\new2", 2, {}}};
  const std::string pieces[] = {"\"m\"", "D:\\w\\m", "D:\\w\\", "\"", "x",
                                ",",       " ",         "\r",       "\n", "\r\n"};
  std::mt19937 random(99);
  for (int round = 0; round < 6; ++round) {
    std::string source;
    const std::size_t size = (round + 1) * kChannelBufferBytes / 2 + random() % 1000;
    while (source.size() < size) {
      if (random() % 5000 == 0) source += std::string(kChannelBufferBytes + random() % 100, 'y');
      source += pieces[random() % (sizeof pieces / sizeof pieces[0])];
    }
    std::string expected = describedCopy(source, marks);
    for (bool mayStartOver : {true, false})
      EXPECT_TRUE(expected == copied(source, marks, nullptr, mayStartOver))
          << "round " << round << (mayStartOver ? "" : ", long lines read twice");
  }
}

// A long line is written as it is gone through; one that needs the edit
// after part of it was written has the copy made again, onto `to` emptied,
// from where the copy began.
TEST_F(LineCopyTest, ALongLineThatNeedsTheEditStartsTheCopyOver) {
  const std::size_t k = kChannelBufferBytes;
  const std::vector<LineMark> marks = {{"ab", "X", 1, {}}};
  const std::string head = "ab\r\n" + std::string(2 * k, 'y') + "ab\n";
  struct StartOverCase {
    const char* name;
    std::string rest;
    std::string copy;
    int startedOver;
  };
  const StartOverCase cases[] = {
      {"the mark once", "ab" + std::string(2 * k, 'y') + "\r\n",
       "X" + std::string(2 * k, 'y') + "\r\n", 0},
      {"the mark twice, far apart", "ab" + std::string(2 * k, 'y') + "ab\r\nab\r\n",
       "<ab" + std::string(2 * k, 'y') + "ab>\r\nX\r\n", 1},
      // Nothing of the line is written before its second mark.
      {"the mark twice in its first piece", "abab" + std::string(2 * k, 'y') + "\r\nab\r\n",
       "<abab" + std::string(2 * k, 'y') + ">\r\nX\r\n", 0},
      {"the file ends without an LF", std::string(2 * k, 'y') + "ab",
       std::string(2 * k, 'y') + "X\r\n", 1},
  };
  for (const StartOverCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool ok = false;
    const std::string copy = copied(head + c.rest, marks, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.startedOver, startedOver);
    const std::string expected = "X\r\n" + std::string(2 * k, 'y') + "X\r\n" + c.copy;
    EXPECT_TRUE(expected == copy) << "a copy of " << copy.size() << " bytes for "
                                  << expected.size();
  }

  // The copy begins where the reader stands, and `to` could not be emptied.
  folder.write("from", "skipped\r\nab" + std::string(2 * k, 'y') + "ab\r\n");
  ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
  ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
  ByteString skipped;
  ASSERT_TRUE(readLine(1, &skipped));
  startedOver = 0;
  emptied = false;
  EXPECT_EQ(LineCopyEnd::Copied, copyLines(1, 2, marks, bracketLine, emptyCopy()));
  EXPECT_TRUE(emptied);
  EXPECT_EQ(1, startedOver);
  EXPECT_TRUE(closeChannel(2));
  closeChannel(1);
  EXPECT_TRUE("<ab" + std::string(2 * k, 'y') + "ab>\r\n" == folder.read("to"));
  ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
  ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
  EXPECT_EQ(LineCopyEnd::WriteFailed,
            copyLines(1, 2, marks, bracketLine, [] { return false; }));
}

// Whichever read fails, the copy does not end as Copied without every line:
// the read that finds the end after a last line without an LF included.
TEST_F(LineCopyTest, NoFailedReadEndsAsCopied) {
  const std::size_t k = kChannelBufferBytes;
  const CopyCase cases[] = {
      {"abc", "aXc\r\n"},
      {"a\r\nbc", "a\r\nXc\r\n"},
      {std::string(k - 10, 'a') + "\r\n" + std::string(100, 'b'),
       std::string(k - 10, 'a') + "\r\n" + std::string(100, 'X') + "\r\n"},
      {std::string(3 * k, 'b') + "\n", std::string(3 * k, 'X') + "\r\n"},
      // The copy starts over at the line's second q.
      {"b\r\nq" + std::string(k + 10, 'b') + "q\n",
       "X\r\n<q" + std::string(k + 10, 'b') + "q>\r\n"},
  };
  const std::vector<LineMark> marks = {{"b", "X", 3 * k, {}}, {"q", "Y", 1, {}}};
  for (const CopyCase& c : cases) {
    for (bool mayStartOver : {true, false}) {
      bool ok = false;
      ASSERT_EQ(c.copy, copied(c.source, marks, &ok, mayStartOver));
      ASSERT_TRUE(ok);
      for (long failAt = 1;; ++failAt) {
        injectFault(FaultPlan{failAt, "readFile"});
        const std::string copy = copied(c.source, marks, &ok, mayStartOver);
        const auto& calls = testing_support::countedCallsByName();
        const long reads = calls.count("readFile") ? calls.at("readFile") : 0;
        sys() = nativeSystemCalls();
        if (failAt > reads) break;
        if (ok) {
          EXPECT_BYTES(c.copy, copy) << "read " << failAt << " of " << c.source.size() << " bytes";
        }
      }
    }
  }
}

TEST_F(LineCopyTest, FailedReadsAndWritesAreReported) {
  // A read fails inside a line longer than the read-ahead.
  folder.write("from", std::string(3 * kChannelBufferBytes, 'a') + "\n");
  ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
  ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
  injectFault(FaultPlan{2, "readFile"});
  EXPECT_EQ(LineCopyEnd::ReadFailed, copyLines(1, 2, {}, bracketLine));
  sys() = nativeSystemCalls();
  closeChannel(2);
  closeChannel(1);

  // Such a line is gone through in pieces, and read again or, when the
  // copy can start over, written as it is gone through: each move, to the
  // next piece, back to the line's start or back to the copy's start to
  // make it again, fails in turn.
  const struct {
    const char* name;
    std::vector<LineMark> marks;
    bool mayStartOver;
  } moveCases[] = {
      {"read twice", {{"b", "c", 9, {}}}, false},
      {"written as gone through", {{"b", "c", 9, {}}}, true},
      {"started over", {{"a", "c", 2 * kChannelBufferBytes, {}}}, true},
  };
  for (const auto& c : moveCases) {
    for (long failAt = 1;; ++failAt) {
      ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
      ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
      injectFault(FaultPlan{failAt, "setFilePointer"});
      const LineCopyEnd end =
          copyLines(1, 2, c.marks, bracketLine, emptyCopy(c.mayStartOver));
      const auto& calls = testing_support::countedCallsByName();
      const long moves = calls.count("setFilePointer") ? calls.at("setFilePointer") : 0;
      sys() = nativeSystemCalls();
      closeChannel(2);
      closeChannel(1);
      if (failAt > moves) {
        EXPECT_GE(failAt, 3) << c.name << ": the line was not gone through in pieces";
        break;
      }
      EXPECT_EQ(LineCopyEnd::ReadFailed, end) << c.name << ", move " << failAt;
    }
  }

  // The write fails, when the copy is handed over or when it is closed.
  folder.write("from", "a\r\nb\r\n");
  ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
  ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
  injectFault(FaultPlan{1, "writeFile"});
  bool copiedAll = copyLines(1, 2, {}, bracketLine) == LineCopyEnd::Copied;
  EXPECT_FALSE(copiedAll && closeChannel(2));

  // A write that fails while the copy goes on stops it.
  sys() = nativeSystemCalls();
  closeChannel(2);
  closeChannel(1);
  folder.write("from", std::string(3 * kChannelBufferBytes, 'a') + "\n");
  ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
  ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
  injectFault(FaultPlan{1, "writeFile"});
  EXPECT_EQ(LineCopyEnd::WriteFailed, copyLines(1, 2, {}, bracketLine));
}

}  // namespace
}  // namespace hwsdup
