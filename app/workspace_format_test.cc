/*
 * Checks the project line's parser and formatter on literal lines, first apart and then in a round
 * trip. The parser's cases cover whole, empty, missing and unclosed values. The formatter's
 * results are compared byte for byte, since the blank and the line end after the last value count.
 */
#include "app/workspace_format.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

struct ParseCase {
  const char* line;
  const char* name;
  const char* folder;
  const char* projectFile;
};

TEST(ParseProjectLine, TakesTheThreeQuotedValues) {
  // For "a" "b the second value has no closing quote and runs to the end, and the third stays
  // empty.
  const ParseCase cases[] = {
      {"\"motor\" \"D:\\Projects\\ws01\\motor\" \"D:\\Projects\\ws01\\motor\\motor.hwp\" 0 ",
       "motor", "D:\\Projects\\ws01\\motor", "D:\\Projects\\ws01\\motor\\motor.hwp"},
      {"\"my motor\" \"x\" \"y\" 0 ", "my motor", "x", "y"},
      {"\"m\" \"D:\\My Projects\\ws\\m\" \"D:\\My Projects\\ws\\m\\m.hwp\" 0 ", "m",
       "D:\\My Projects\\ws\\m", "D:\\My Projects\\ws\\m\\m.hwp"},
      {"\"\" \"f\" \"p\" 0 ", "", "f", "p"},
      {"", "", "", ""},
      {"\"a\" \"b", "a", "b", ""},
      {"\"a\"", "a", "", ""},
      {"\"a\" \"b\" \"c\"", "a", "b", "c"},
      {"no quotes at all", "", "", ""},
  };
  for (const ParseCase& c : cases) {
    ProjectEntry entry = parseProjectLine(c.line);
    EXPECT_EQ(c.name, entry.name) << c.line;
    EXPECT_EQ(c.folder, entry.folder) << c.line;
    EXPECT_EQ(c.projectFile, entry.projectFile) << c.line;
  }
}

// The unquoted value after the project file, which the new row repeats.
TEST(ParseProjectLine, TakesTheValueAfterTheProjectFile) {
  // In the line with "d" the word after the third value holds a quote, so it is no trailing value.
  // In "a" "b" 4 the third quoted value is missing, so the 4 is not looked at.
  const std::pair<const char*, const char*> cases[] = {
      {"\"a\" \"b\" \"c\" 4", "4"},       {"\"a\" \"b\" \"c\" 1 ", "1"},
      {"\"a\" \"b\" \"c\"\t0\tx", "0"},    {"\"a\" \"b\" \"c\" 12 \"x\"", "12"},
      {"\"a\" \"b\" \"c\"", ""},          {"\"a\" \"b\" \"c\"   ", ""},
      {"\"a\" \"b\" \"c\" \"d\" 1", ""},  {"\"a\" \"b\" 4", ""},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(value, parseProjectLine(text).trailingValue) << text;
}

// The row ends with its own value, or 0 when it has none, a blank and the
// line end it is given.
TEST(FormatProjectLine, EndsWithTheRowsValue) {
  EXPECT_BYTES("\"d\" \"f\" \"f\\d.hwp\" 4 \r\n", formatProjectLine({"d", "f", "f\\d.hwp", "4"}));
  EXPECT_BYTES("\"d\" \"f\" \"f\\d.hwp\" 0 \n", formatProjectLine({"d", "f", "f\\d.hwp", ""}, "\n"));
}

TEST(FormatProjectLine, HasTheProjectLineFormat) {
  const ProjectEntry entry = {"drive", "D:\\Projects\\ws01\\drive",
                              "D:\\Projects\\ws01\\drive\\motor.hwp"};
  const std::string line = formatProjectLine(entry);
  EXPECT_BYTES("\"drive\" \"D:\\Projects\\ws01\\drive\" \"D:\\Projects\\ws01\\drive\\motor.hwp\" 0 \r\n",
               line);
  // Cuts off the two bytes of CR LF, as the parser takes a line without its end. The trailing
  // value is not compared: entry has none, and back gets the 0 that was written.
  ProjectEntry back = parseProjectLine(line.substr(0, line.size() - 2));
  EXPECT_EQ(entry.name, back.name);
  EXPECT_EQ(entry.folder, back.folder);
  EXPECT_EQ(entry.projectFile, back.projectFile);
}

}  // namespace
}  // namespace hwsdup
