#include "platform/copy_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

// All the bytes of a literal, a zero inside it too.
template <std::size_t N>
std::string withZero(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

struct LineCase {
  std::string line, from, to;
};

TEST(ParseCopyLine, ReadsBothPathsOfTheOneLine) {
  const LineCase cases[] = {
      {"xcopy \"D:\\ws01\\motor\" \"D:\\ws01\\drive\\\"\r\n", "D:\\ws01\\motor",
       "D:\\ws01\\drive\\"},
      {"xcopy \"a\" \"b\\\"\r\n", "a", "b\\"},
      {"xcopy \"D:\\My Projects\\a&b|c\" \"D:\\x^y!z <>\\\"\r\n", "D:\\My Projects\\a&b|c",
       "D:\\x^y!z <>\\"},
      // Doubled percent signs are single ones.
      {"xcopy \"D:\\100%%\\m\" \"D:\\%%PATH%%\\\"\r\n", "D:\\100%\\m", "D:\\%PATH%\\"},
      // A Shift-JIS character whose second byte is a backslash.
      {"xcopy \"D:\\\x95\x5c\\m\" \"D:\\\x95\x5c\\n\\\"\r\n", "D:\\\x95\x5c\\m",
       "D:\\\x95\x5c\\n\\"},
      {"xcopy \"\x7f\xff\" \"\x80\\\"\r\n", "\x7f\xff", "\x80\\"},
  };
  for (const LineCase& c : cases) {
    std::string from = "old", to = "old";
    ASSERT_TRUE(parseCopyLine(c.line, &from, &to)) << testing_support::hexBytes(c.line);
    EXPECT_BYTES(c.from, from);
    EXPECT_BYTES(c.to, to);
  }
}

TEST(ParseCopyLine, RefusesEveryOtherLine) {
  const std::string refused[] = {
      "",
      "xcopy",
      "xcopy \"a\" \"b\\\"",               // no line end
      "xcopy \"a\" \"b\\\"\n",             // LF alone
      "xcopy \"a\" \"b\\\"\r\n\r\n",       // a second line
      "xcopy \"a\" \"b\\\"\r\nx",          // bytes after the line
      "xcopy \"a\" \"b\\\" \r\n",          // a blank before the line end
      "XCOPY \"a\" \"b\\\"\r\n",           // another command
      "copy \"a\" \"b\\\"\r\n",
      " xcopy \"a\" \"b\\\"\r\n",
      "xcopy  \"a\" \"b\\\"\r\n",          // two blanks
      "xcopy \"a\"  \"b\\\"\r\n",
      "xcopy \"a\"\"b\\\"\r\n",            // no blank between the paths
      "xcopy a \"b\\\"\r\n",               // unquoted
      "xcopy \"a\" b\\\r\n",
      "xcopy \"a\" \"b\\\r\n",             // unterminated
      "xcopy \"a\"b \"c\\\"\r\n",          // a quote inside a path
      "xcopy \"\" \"b\\\"\r\n",            // empty source
      "xcopy \"a\" \"b\"\r\n",             // destination without its backslash
      "xcopy \"a\" \"D:\\\x95\x5c\"\r\n",    // ...its last byte the 0x5C of "hyou"
      "xcopy \"a\" \"\\\"\r\n",            // destination that is only one
      "xcopy \"a\" \"\"\r\n",
      "xcopy \"100%\" \"b\\\"\r\n",        // a lone percent sign
      "xcopy \"a%\" \"b\\\"\r\n",
      "xcopy \"a\" \"%b\\\"\r\n",
      "xcopy \"a\tb\" \"c\\\"\r\n",        // control bytes inside a path
      "xcopy \"a\" \"b\rc\\\"\r\n",
      "xcopy \"a\x1f\" \"b\\\"\r\n",
      withZero("xcopy \"a\0b\" \"c\\\"\r\n"),
  };
  for (const std::string& line : refused) {
    std::string from, to;
    EXPECT_FALSE(parseCopyLine(line, &from, &to)) << testing_support::hexBytes(line);
  }
}

}  // namespace
}  // namespace hwsdup
