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
  // worked.
  std::string copied(const std::string& source, const std::vector<LineMark>& marks,
                     bool* ok = nullptr) {
    folder.write("from", source);
    EXPECT_TRUE(openChannel(folder.file("from"), kRead, 1));
    EXPECT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
    bool worked = copyLines(1, 2, marks, bracketLine) == LineCopyEnd::Copied;
    worked = closeChannel(2) && worked;
    closeChannel(1);
    if (ok) *ok = worked;
    return folder.read("to");
  }
  ScratchFolder folder;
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
    EXPECT_TRUE(expected == copied(source, marks)) << "round " << round;
  }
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
  };
  const std::vector<LineMark> marks = {{"b", "X", 3 * k, {}}};
  for (const CopyCase& c : cases) {
    bool ok = false;
    ASSERT_EQ(c.copy, copied(c.source, marks, &ok));
    ASSERT_TRUE(ok);
    for (long failAt = 1;; ++failAt) {
      injectFault(FaultPlan{failAt, "readFile"});
      const std::string copy = copied(c.source, marks, &ok);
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

  // Such a line is gone through in pieces and read again: each move, to
  // the next piece or back to its start, fails in turn.
  for (long failAt = 1;; ++failAt) {
    ASSERT_TRUE(openChannel(folder.file("from"), kRead, 1));
    ASSERT_TRUE(openChannel(folder.file("to"), kCreateWrite, 2));
    injectFault(FaultPlan{failAt, "setFilePointer"});
    const LineCopyEnd end = copyLines(1, 2, {{"b", "c", 9, {}}}, bracketLine);
    const auto& calls = testing_support::countedCallsByName();
    const long moves = calls.count("setFilePointer") ? calls.at("setFilePointer") : 0;
    sys() = nativeSystemCalls();
    closeChannel(2);
    closeChannel(1);
    if (failAt > moves) {
      EXPECT_GE(failAt, 3) << "the line was not gone through in pieces";
      break;
    }
    EXPECT_EQ(LineCopyEnd::ReadFailed, end) << failAt;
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
