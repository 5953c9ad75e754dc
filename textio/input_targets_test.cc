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

struct Int8Case {
  const char* text;
  std::int8_t stored;
};

TEST(StoreField, EightBitTargetsKeepTheLowBits) {
  const Int8Case cases[] = {
      {"7", 7},     {"3.9", 3},   {"-3.9", -3},      {"-1", -1},
      {"300", 44},  {"258", 2},   {"abc", 0},        {"&H1F", 31},
      {"2.9", 2},   {"128", -128}, {"1e10", 1},      {"99999999999", 0},
  };
  for (const Int8Case& c : cases) {
    std::int8_t value = 99;
    storeField(c.text, {&value, kInt8});
    EXPECT_EQ(c.stored, value) << c.text;
    value = 99;
    storeField(c.text, {&value, kInt8Alt});
    EXPECT_EQ(c.stored, value) << c.text;
  }
}

TEST(StoreField, WiderTargets) {
  std::int16_t i16 = 0;
  storeField("70000", {&i16, kInt16});
  EXPECT_EQ(static_cast<std::int16_t>(70000 & 0xFFFF), i16);
  std::int32_t i32 = 0;
  storeField("-2147483648", {&i32, kInt32});
  EXPECT_EQ(INT32_MIN, i32);
  storeField("3000000000", {&i32, kInt32Alt});
  EXPECT_EQ(INT32_MIN, i32);
  std::int64_t i64 = 0;
  storeField("3000000000", {&i64, kInt64});
  EXPECT_EQ(3000000000LL, i64);
  float f = 0;
  storeField("0.1", {&f, kSingle});
  EXPECT_EQ(0.1f, f);
  double d = 0;
  storeField("-2.5", {&d, kDouble});
  EXPECT_EQ(-2.5, d);
}

TEST(StoreField, TextTargetsTakeTheBytesUnchanged) {
  ByteString text = "old";
  storeField("  a \"b\" ", {&text, kText});
  EXPECT_EQ("  a \"b\" ", text);
  storeField("", {&text, kText});
  EXPECT_EQ("", text);
  // Every byte: a zero byte does not end a text.
  storeField(std::string_view("dri\0ve", 6), {&text, kText});
  EXPECT_BYTES(std::string("dri\0ve", 6), text);
  // A number ends at one.
  std::int8_t number = 0;
  storeField(std::string_view("1\0" "2", 3), {&number, kInt8});
  EXPECT_EQ(1, number);
}

TEST(StoreField, UnknownTypeCodeStoresNothing) {
  ByteString text = "old";
  storeField("new", {&text, 12});
  EXPECT_EQ("old", text);
}

TEST(InputTargetList, SingleTargetEndsTheList) {
  ByteString text;
  std::int8_t number = 0;
  inputTargetList[1] = {&number, kInt8};
  inputTargetList[2] = {&number, kInt8};
  setSingleTarget(text);
  EXPECT_EQ(1, inputTargetCount());
  EXPECT_EQ(kText, inputTargetList[0].typeCode);
}

}  // namespace
}  // namespace hwsdup
