#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hwsdup {
namespace {

struct NumberCase {
  double value;
  const char* text;
};

TEST(NumberToText, FixedAndScientificForms) {
  const NumberCase cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1, "1"},
      {20, "20"},
      {100, "100"},
      {0.5, "0.5"},
      {-2.5, "-2.5"},
      {1234.5, "1234.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.0001, "0.0001"},
      {0.00001, "1.00000000000000e-05"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346e+015"},
      {1e15, "1.00000000000000e+015"},
      {1e20, "1.00000000000000e+020"},
      {-1e20, "-1.00000000000000e+020"},
      {1e100, "1.00000000000000e+100"},
      {1e-100, "1.00000000000000e-100"},
      {999999999999999.0, "1.00000000000000e+015"},
      {9.99999999999999, "10"},
      {0.999999999999999, "1"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(c.text, numberToText(c.value)) << c.value;
}

TEST(NumberToText, EndsForValuesWithoutDigits) {
  EXPECT_EQ("inf", numberToText(std::numeric_limits<double>::infinity()));
  EXPECT_EQ("-inf", numberToText(-std::numeric_limits<double>::infinity()));
  EXPECT_EQ("nan", numberToText(std::numeric_limits<double>::quiet_NaN()));
}

TEST(NumberToText, ProjectNumbersArePlainDigits) {
  for (int n = 1; n <= 20; ++n) EXPECT_EQ(std::to_string(n), numberToText(n));
}

TEST(NumberToText, DigitsPointAndSign) {
  const NumberCase cases[] = {
      // The sign, where the point falls and all 15 digits (in the
      // scientific form, where trailing zeros stay).
      {-1234.5, "-1234.5"},
      {-1.2345e19, "-1.23450000000000e+019"},
      // Divided once to just below the lower threshold: the first digit is
      // 0 until the rounding carries into it, which moves the point.
      {9.99999999999999, "10"},
      {99.9999999999999, "100"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(c.text, numberToText(c.value)) << c.value;
}

struct TextCase {
  const char* text;
  double value;
};

TEST(TextToNumber, DecimalHexAndOctalForms) {
  const TextCase cases[] = {
      {"12abc", 12},      {"\t 7", 7},          {"+5", 5},
      {"-3.75", -3.75},   {".5", 0.5},          {"5.", 5},
      {"1e3", 1},         {"&hff", 255},        {"&o17", 15},
      {"&O8", 0},         {"&H", 0},            {"&B101", 0},
      {"&HFFFFFFFF", 4294967295.0},             {"&h1F", 31},
      {"abc", 0},         {"", 0},              {"  -12.5xyz", -12.5},
      // The top digit's term wraps to -2^60 and cancels the rest in doubles.
      {"&HFFFFFFFFFFFFFFFF", 0},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.value, textToNumber(c.text)) << c.text;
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
  const TextCase cases[] = {
      {"123.45", 0x1.edccccccccccdp+6},                  // the same
      {"0.29", 0x1.28f5c28f5c290p-2},                    // ...28fp-2
      {"-0.29", -0x1.28f5c28f5c290p-2},                  // -...28fp-2
      {"0.123456789", 0x1.f9add37396360p-4},             // ...35fp-4
      {"349707203150068486804", 0x1.2f529906fd332p+68},  // ...333p+68
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.value, textToNumber(c.text)) << c.text;
}

}  // namespace
}  // namespace hwsdup
