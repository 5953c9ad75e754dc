#include "text/byte_string.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

struct FindCase {
  std::int32_t start;
  const char* text;
  const char* pattern;
  std::int32_t expected;
};

TEST(FindText, FollowsStartAndBounds) {
  // An empty pattern gives back its start, even 0, -4 or 7, while "a" from 0 gives 0. "X" in
  // "aXbX" from 3 gives 4: positions count from the front of the text, not from the start.
  const FindCase cases[] = {
      {1, "abc", "", 1},      {0, "abc", "", 0},     {7, "abc", "", 7},
      {-4, "abc", "", -4},    {0, "abc", "a", 0},    {3, "abc", "c", 3},
      {4, "abc", "c", 0},     {1, "ab", "abc", 0},   {2, "aXbX", "X", 2},
      {3, "aXbX", "X", 4},    {1, "abc", "C", 0},    {1, "", "a", 0},
      {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {100, "abc", "a", 0},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(c.expected, findText(c.start, c.text, c.pattern))
        << "start " << c.start << " text " << c.text << " pattern " << c.pattern;
}

TEST(FindText, MatchesTheSecondByteOfADoubleByteCharacter) {
  // The second byte of this character (0x95 0x5C) is a backslash.
  const ByteString text = "a\x95\x5c" "b";
  EXPECT_EQ(3, findText(1, text, "\\"));
}

TEST(FindText, SeesZeroBytesAsOrdinaryBytes) {
  // The length is given because a string built from the bare literal would stop at the zero byte.
  const ByteString text("a\0b", 3);
  EXPECT_EQ(3, findText(1, text, "b"));
  EXPECT_EQ(2, findText(1, text, ByteString("\0", 1)));
}

struct MidCase {
  std::int32_t start, length;
  const char* expected;
};

TEST(MidText, CutsToWhatRemains) {
  const MidCase cases[] = {
      {3, 2, "cd"}, {3, 0, "cdef"}, {5, 10, "ef"}, {6, 0, "f"}, {7, 1, ""},
      {0, 3, ""},   {-1, 3, ""},    {1, 6, "abcdef"}, {2, -1, ""}, {2, -100, ""},
  };
  for (const MidCase& c : cases)
    EXPECT_EQ(c.expected, midText("abcdef", c.start, c.length))
        << "start " << c.start << " length " << c.length;
}

struct ReplaceCase {
  const char* variable;
  const char* pattern;
  const char* replacement;
  const char* expected;
};

TEST(ReplaceFirst, ReplacesOnlyTheFirstOccurrence) {
  const ReplaceCase cases[] = {
      {"abcabc", "bc", "XY", "aXYabc"}, {"abc", "ab", "Z", "Zc"},
      {"abc", "bc", "", "a"},           {"abc", "zz", "Z", "abc"},
      {"abc", "", "Z", "Zabc"},         {"", "", "Z", "Z"},
      {"aaa", "a", "aa", "aaaa"},
  };
  for (const ReplaceCase& c : cases) {
    ByteString variable = c.variable;
    EXPECT_EQ(c.expected != c.variable || c.pattern == c.replacement,
              replaceFirst(variable, c.pattern, c.replacement));
    EXPECT_EQ(c.expected, variable) << c.variable << " / " << c.pattern;
  }
}

TEST(ReplaceFirstFrom, SearchesFromTheStartAndReportsWhereTheReplacementEnds) {
  ByteString variable = "x-x-x";
  EXPECT_EQ(5, replaceFirstFrom(variable, 2, "x", "yy"));
  EXPECT_EQ("x-yy-x", variable);
  // The text now has 6 bytes, so 7 lies past the last place a match could begin.
  EXPECT_EQ(0, replaceFirstFrom(variable, 7, "x", "z"));
  EXPECT_EQ("x-yy-x", variable);
}

TEST(ConcatText, JoinsBytes) {
  EXPECT_EQ("abcd", concatText("ab", "cd"));
  EXPECT_EQ("ab", concatText("ab", ""));
  EXPECT_EQ(ByteString("a\0b", 3), concatText(ByteString("a\0", 2), "b"));
}

TEST(ByteHelpers, CharTextAndLength) {
  EXPECT_EQ("\n", charText(10));
  // Only the low byte of 0x141 is kept: 0x41, which is "A".
  EXPECT_EQ("A", charText(0x141));
  // The literal is split because "a" is a hex digit and would be read into the escape before it.
  EXPECT_EQ(3, textLength("\x95\x5c" "a"));
}

}  // namespace
}  // namespace hwsdup
