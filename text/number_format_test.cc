#include "text/number_format.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace hwsdup
