/*
 * Pins down the text form of a project line in both directions: parsing is checked against a table
 * of whole and broken lines, formatting against exact bytes and then by parsing the result back.
 */
#include "app/workspace_format.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

// A value the line lacks is expected as an empty string, so it looks the same as a value quoted as
// "".
struct ParseCase {
  const char* line;
  const char* name;
  const char* folder;
  const char* projectFile;
};

TEST(ParseProjectLine, TakesTheThreeQuotedValues) {
  // Blanks inside quotes belong to the value, the trailing 0 may be missing, and an unclosed quote
  // runs to the line's end: "a" "b without its last quote gives folder b and no project file.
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

TEST(FormatProjectLine, HasTheProjectLineFormat) {
  const ProjectEntry entry = {"drive", "D:\\Projects\\ws01\\drive",
                              "D:\\Projects\\ws01\\drive\\motor.hwp"};
  const std::string line = formatProjectLine(entry);
  EXPECT_BYTES("\"drive\" \"D:\\Projects\\ws01\\drive\" \"D:\\Projects\\ws01\\drive\\motor.hwp\" 0 \r\n",
               line);
  // Drops the two bytes of CR LF, since the lines parsed in the table above carry no line ending
  // either.
  ProjectEntry back = parseProjectLine(line.substr(0, line.size() - 2));
  EXPECT_EQ(entry.name, back.name);
  EXPECT_EQ(entry.folder, back.folder);
  EXPECT_EQ(entry.projectFile, back.projectFile);
}

}  // namespace
}  // namespace hwsdup
