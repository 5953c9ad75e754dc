#include "textio/input_targets.h"

#include <gtest/gtest.h>

#include <cmath>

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
  EXPECT_TRUE(std::signbit(textToNumber("- 5")));
  EXPECT_TRUE(std::signbit(textToNumber("-&H10")) || textToNumber("-&H10") == 0);
  EXPECT_EQ(0, textToNumber("- 5"));
}

TEST(TextToNumber, FollowsTheDigitByDigitArithmetic) {
  // Built as 1*0.1 + ... in this order, not correctly rounded.
  double expected = 0.0, place = 1.0;
  for (int d : {3, 2, 1}) {
    expected = d * place + expected;
    place *= 10;
  }
  expected = 4 / 10.0 + expected;
  expected = 5 / 100.0 + expected;
  EXPECT_EQ(expected, textToNumber("123.45"));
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
  setSingleTarget(number);
  EXPECT_EQ(1, inputTargetCount());
  EXPECT_EQ(kInt8, inputTargetList[0].typeCode);
}

}  // namespace
}  // namespace hwsdup
