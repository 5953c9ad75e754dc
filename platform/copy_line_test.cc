#include "platform/copy_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

const std::string kLine = "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n";

// All the bytes of a literal, a zero inside it too.
template <std::size_t N>
std::string withZero(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

std::vector<std::string> environmentWith(const std::string& from, const std::string& to) {
  return {"PATH=C:\\WINDOWS", "HWSDUP_XCOPY=C:\\WINDOWS\\system32\\xcopy.exe",
          "HWSDUP_FROM=" + from, "HWSDUP_TO=" + to};
}

struct PathCase {
  std::string from, to;
};

TEST(ParseCopyLine, TakesBothPathsFromTheEnvironment) {
  const PathCase cases[] = {
      {"D:\\ws01\\motor", "D:\\ws01\\drive"},
      {"a", "b"},
      // What cmd would read as more than text stays text between quotes.
      {"D:\\My Projects\\a&b|c", "D:\\x^y!z <>"},
      // Percent signs are not doubled: the values are not read again.
      {"D:\\100%\\m", "D:\\%PATH%"},
      // A Shift-JIS character whose second byte is a backslash.
      {"D:\\\x95\x5c\\m", "D:\\\x95\x5c"},
      {"\x7f\xff", "\x80"},
  };
  for (const PathCase& c : cases) {
    std::string from = "old", to = "old";
    ASSERT_TRUE(parseCopyLine(kLine, environmentWith(c.from, c.to), &from, &to))
        << testing_support::hexBytes(c.from + " " + c.to);
    EXPECT_BYTES(c.from, from);
    EXPECT_BYTES(c.to + "\\", to);
  }
}

TEST(ParseCopyLine, RefusesEveryOtherLine) {
  const std::string refused[] = {
      "",
      "xcopy \"a\" \"b\\\"\r\n",  // the paths in the line
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul",          // no line end
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\n",        // LF alone
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n\r\n",  // a second line
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul \r\n",
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\"\r\n",  // input not from nul
      "\"%HWSDUP_XCOPY%\" \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n",  // the question asked
      "xcopy /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n",  // an xcopy found on the way
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\" <nul\r\n",  // no backslash
      "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_TO%\" \"%HWSDUP_FROM%\\\" <nul\r\n",
      "\"%hwsdup_xcopy%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n",
      " \"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n",
      withZero("\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n\0"),
  };
  for (const std::string& line : refused) {
    std::string from, to;
    EXPECT_FALSE(parseCopyLine(line, environmentWith("a", "b"), &from, &to))
        << testing_support::hexBytes(line);
  }
}

TEST(ParseCopyLine, RefusesAnEnvironmentThatCannotGiveThePathsWhole) {
  const std::vector<std::string> refused[] = {
      {},
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=a"},  // no destination
      {"HWSDUP_XCOPY=x", "HWSDUP_TO=b"},
      {"HWSDUP_FROM=a", "HWSDUP_TO=b"},  // no xcopy
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=", "HWSDUP_TO=b"},  // empty
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=a", "HWSDUP_TO="},
      {"HWSDUP_XCOPY=x", "HWSDUP_FROMX=a", "HWSDUP_TO=b"},  // another name
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM", "HWSDUP_TO=b"},
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=a\"b", "HWSDUP_TO=c"},  // a quote ends the argument
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=a", "HWSDUP_TO=b\rc"},  // control bytes
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=a\tb", "HWSDUP_TO=c"},
      {"HWSDUP_XCOPY=x", "HWSDUP_FROM=a\x1f", "HWSDUP_TO=c"},
      {"HWSDUP_XCOPY=x", withZero("HWSDUP_FROM=a\0b"), "HWSDUP_TO=c"},
  };
  for (const std::vector<std::string>& environment : refused) {
    std::string from, to;
    std::string shown;
    for (const std::string& entry : environment) shown += entry + " | ";
    EXPECT_FALSE(parseCopyLine(kLine, environment, &from, &to)) << testing_support::hexBytes(shown);
  }
}

}  // namespace
}  // namespace hwsdup
