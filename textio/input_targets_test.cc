#include "textio/input_targets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

struct NumberCase {
  const char* text;
  double value;
};

TEST(TextToNumber, DecimalHexAndOctalForms) {
  const NumberCase cases[] = {
      {"12abc", 12},      {"\t 7", 7},          {"+5", 5},
      {"-3.75", -3.75},   {".5", 0.5},          {"5.", 5},
      {"1e3", 1},         {"&hff", 255},        {"&o17", 15},
      {"&O8", 0},         {"&H", 0},            {"&B101", 0},
      {"&HFFFFFFFF", 4294967295.0},             {"&h1F", 31},
      {"abc", 0},         {"", 0},              {"  -12.5xyz", -12.5},
      // The top digit's term wraps to -2^60 and cancels the rest in doubles.
      {"&HFFFFFFFFFFFFFFFF", 0},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(c.value, textToNumber(c.text)) << c.text;
}

TEST(TextToNumber, SignWithoutDigitsGivesNegativeZero) {
  for (const char* text : {"- 5", "-&H10", "-"}) {
    const double value = textToNumber(text);
    EXPECT_EQ(0, value) << text;
    EXPECT_TRUE(std::signbit(value)) << text;
  }
}

TEST(TextToNumber, FollowsTheDigitByDigitArithmetic) {
  // Each digit's term is added in doubles, the whole digits from the last
  // one back, then the fraction digits each divided by its place: not the
  // correctly rounded value. The expected values come from an emulation of
  // these steps in exact rational arithmetic, rounded to the nearest double
  // after every step; the correctly rounded value is in the comment.
  const NumberCase cases[] = {
      {"123.45", 0x1.edccccccccccdp+6},                  // the same
      {"0.29", 0x1.28f5c28f5c290p-2},                    // ...28fp-2
      {"-0.29", -0x1.28f5c28f5c290p-2},                  // -...28fp-2
      {"0.123456789", 0x1.f9add37396360p-4},             // ...35fp-4
      {"349707203150068486804", 0x1.2f529906fd332p+68},  // ...333p+68
  };
  for (const NumberCase& c : cases) EXPECT_EQ(c.value, textToNumber(c.text)) << c.text;
}

TEST(StoreField, TextTargetsTakeTheBytesUnchanged) {
  ByteString text = "old";
  storeField("  a \"b\" ", {&text});
  EXPECT_EQ("  a \"b\" ", text);
  storeField("", {&text});
  EXPECT_EQ("", text);
  // Every byte: a zero byte does not end a text.
  storeField(std::string_view("dri\0ve", 6), {&text});
  EXPECT_BYTES(std::string("dri\0ve", 6), text);
}

TEST(InputTargetList, SingleTargetEndsTheList) {
  ByteString text, other;
  inputTargetList[1] = {&other};
  inputTargetList[2] = {&other};
  setSingleTarget(text);
  EXPECT_EQ(1, inputTargetCount());
  EXPECT_EQ(&text, inputTargetList[0].text);
}

}  // namespace
}  // namespace hwsdup
