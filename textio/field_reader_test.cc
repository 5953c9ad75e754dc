/*
 * Checks how readFields splits a file into fields, by writing chosen bytes to a file, opening it
 * on channel 1 and reading it field by field. The targets are set before the call, since their
 * number decides how many fields it reads and their type whether a blank ends a field. Each call
 * goes on where the one before stopped, so a row of calls walks through the file. The end test
 * after a read shows whether the field's ending was taken along with it.
 */
#include "textio/field_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/support/test_support.h"
#include "textio/channels.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

const char* const kNothing = nullptr;  // the call stores nothing

// What one read must give, and what atEndOfChannel must say right after it: -1 means the field's
// ending was taken too.
struct Step {
  const char* field;  // kNothing: nothing stored
  std::int32_t atEnd;
};

struct ReaderCase {
  const char* name;
  std::string bytes;
  std::vector<Step> steps;
};

// Takes the size so that a zero byte inside the text does not cut it short.
std::string bytes(const char* text, std::size_t size) { return std::string(text, size); }

class FieldReaderTest : public ::testing::Test {
 protected:
  void TearDown() override {
    closeChannel(1);
  }
  void openWith(const std::string& content) {
    // The file of the case before may still be held for reading and could not be written anew, so
    // it is released first.
    closeChannel(1);
    folder.write("f", content);
    ASSERT_TRUE(openChannel(folder.file("f"), kRead, 1));
  }
  ScratchFolder folder;
};

TEST_F(FieldReaderTest, StringFieldsFollowTheDelimiterRules) {
  // Text fields lose the blanks before them but keep those after. A quote shields commas but not a
  // LF, and a zero byte ends a field like a comma. In "abc\r\r\n" the first CR has no LF after it
  // and is kept, the second ends the field. After "abc\r\n  " the two blanks are still unread, so
  // the end test gives 0; the next call takes them and stores nothing.
  const ReaderCase cases[] = {
      {"two lines", "abc\r\ndef\r\n", {{"abc", 0}, {"def", -1}}},
      {"blanks", "  \tabc  \r\n", {{"abc  ", -1}}},
      {"empty line", "\r\nx", {{"", 0}, {"x", -1}}},
      {"line of blanks", "   \r\nx", {{"", 0}, {"x", -1}}},
      {"comma", "a,b\r\n", {{"a", 0}, {"b", -1}}},
      {"comma at line end", "abc,\r\n", {{"abc", 0}, {"", -1}}},
      {"comma then blanks", "a,  b\r\n", {{"a", 0}, {"b", -1}}},
      {"quoted comma", "\"a,b\" x\r\n", {{"\"a,b\" x", -1}}},
      {"unclosed quote", "\"abc,def\r\n", {{"\"abc,def", -1}}},
      {"quote reopened", "\"a\",\"b,c\"\r\n", {{"\"a\"", 0}, {"\"b,c\"", -1}}},
      {"lf alone", "ab\ncd", {{"ab", 0}, {"cd", -1}}},
      {"lone cr inside", "ab\rcd\r\n", {{"ab\rcd", -1}}},
      {"cr cr lf", "abc\r\r\n", {{"abc\r", -1}}},
      {"no final line end", "abc", {{"abc", -1}}},
      {"final lone cr", "abc\r", {{"abc\r", -1}}},
      {"trailing blanks after last line",
       "abc\r\n  ",
       {{"abc", 0}, {kNothing, -1}}},
      {"empty file", "", {{kNothing, -1}}},
      {"nul inside", bytes("ab\0cd\r\n", 7), {{"ab", 0}, {"cd", -1}}},
      {"tabs and spaces kept inside", "a \tb\r\n", {{"a \tb", -1}}},
      {"comma inside quotes then lf", "\"a,\nb\"", {{"\"a,", 0}, {"b\"", -1}}},
  };
  for (const ReaderCase& c : cases) {
    openWith(c.bytes);
    ByteString field = "<unset>";
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      // Kept to show that a call that stores nothing leaves the earlier value alone.
      ByteString before = field;
      setSingleTarget(field);
      int stored = readFields(1);
      if (step.field == kNothing) {
        EXPECT_EQ(0, stored) << c.name << " step " << i;
        EXPECT_EQ(before, field) << c.name << " step " << i;
      } else {
        EXPECT_EQ(1, stored) << c.name << " step " << i;
        EXPECT_BYTES(step.field, field) << c.name << " step " << i;
      }
      EXPECT_EQ(step.atEnd, atEndOfChannel(1)) << c.name << " step " << i;
    }
  }
}

TEST_F(FieldReaderTest, NumberTargetsEndAtBlanks) {
  std::int32_t a = -1, b = -1, c = -1;
  // The empty target after the last one ends the list, so entries left by a longer list are not
  // counted.
  auto setTargets = [&](int count) {
    std::int32_t* targets[] = {&a, &b, &c};
    for (int i = 0; i < count; ++i) inputTargetList[static_cast<std::size_t>(i)] = {targets[i], kInt32};
    inputTargetList[static_cast<std::size_t>(count)] = InputTarget();
  };
  openWith("12 34\r\n");
  setTargets(2);
  EXPECT_EQ(2, readFields(1));
  EXPECT_EQ(12, a);
  EXPECT_EQ(34, b);
  EXPECT_EQ(-1, atEndOfChannel(1));

  // The blank ends 12, and the blanks and one comma after it belong to the same ending. Were the
  // comma left, the second field would be empty.
  openWith("12 , 34\r\n");
  setTargets(2);
  EXPECT_EQ(2, readFields(1));
  EXPECT_EQ(12, a);
  EXPECT_EQ(34, b);

  // Commas with nothing between them make an empty field, which is stored as 0; b held 34 before,
  // so the store shows.
  openWith("12,,34");
  setTargets(3);
  EXPECT_EQ(3, readFields(1));
  EXPECT_EQ(12, a);
  EXPECT_EQ(0, b);
  EXPECT_EQ(34, c);

  std::int8_t small = 0;
  openWith("&H1F\r\n");
  setSingleTarget(small);
  EXPECT_EQ(1, readFields(1));
  EXPECT_EQ(31, small);
}

TEST_F(FieldReaderTest, ReadsStopAtTheEndAndKeepLaterTargets) {
  openWith("a\r\n");
  ByteString first = "x", second = "y";
  inputTargetList[0] = {&first, kText};
  inputTargetList[1] = {&second, kText};
  inputTargetList[2] = InputTarget();
  // The second field meets the end of the data before its first byte, so the count stays at one.
  EXPECT_EQ(1, readFields(1));
  EXPECT_EQ("a", first);
  EXPECT_EQ("y", second);
}

TEST_F(FieldReaderTest, FieldsAcrossTheReadAheadBoundary) {
  // Fields and look-aheads straddle the 64 KiB read-ahead.
  std::string content;
  std::vector<std::string> expected;
  // 300000 bytes reach past the read-ahead of 262144, so a refill falls within the run.
  for (int i = 0; content.size() < 300000; ++i) {
    // Lengths run from 1 to 300, such as 1, then 120, and neighbouring fields use different
    // letters, so a lost or doubled field shows.
    std::string field(static_cast<std::size_t>(1 + (i * 7919) % 300), static_cast<char>('a' + i % 26));
    expected.push_back(field);
    content += field + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? ",  " : "\n");
  }
  openWith(content);
  ByteString field;
  for (const std::string& want : expected) {
    setSingleTarget(field);
    ASSERT_EQ(1, readFields(1));
    ASSERT_EQ(want, field);
  }
  EXPECT_EQ(-1, atEndOfChannel(1));
}

// Any bytes: reading string fields until the end consumes the whole file;
// every field is a run of the file's bytes, found in order.
TEST_F(FieldReaderTest, RandomBytesAreConsumedInOrder) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  const char alphabet[] = {'a', 'b', ' ', '\t', ',', '"', '\r', '\n', '\0', 'x'};
  for (int round = 0; round < 200; ++round) {
    std::string content;
    std::size_t size = random() % 200;
    for (std::size_t i = 0; i < size; ++i) content += alphabet[random() % sizeof alphabet];
    openWith(content);
    std::size_t searchFrom = 0;
    int calls = 0;
    // The first read comes before any end test, so an empty file is read once too.
    do {
      ByteString field = "<unset>";
      setSingleTarget(field);
      int stored = readFields(1);
      // A call that stores a field takes at least one byte and the content has at most 199, so
      // 1000 calls mean the reader is stuck.
      ASSERT_LT(++calls, 1000) << "no progress";
      // Nothing is stored when only blanks are left, but they are taken, so the end test below
      // still holds.
      if (stored == 0) break;
      // Searching from the end of the field before keeps the order; an empty field matches right
      // there.
      std::size_t at = content.find(field, searchFrom);
      ASSERT_NE(std::string::npos, at) << testing_support::hexBytes(content);
      searchFrom = at + field.size();
    } while (atEndOfChannel(1) == 0);
    EXPECT_EQ(-1, atEndOfChannel(1)) << testing_support::hexBytes(content);
  }
}

}  // namespace
}  // namespace hwsdup
