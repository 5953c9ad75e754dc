#include "app/project_choice.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::hexBytes;

// A table listing these names as rows 1 on; row 0 is never filled.
ProjectTable tableOf(std::initializer_list<std::string> names) {
  ProjectTable table(1);
  for (const std::string& name : names) table.push_back({name, "f", "f\\p.hwp"});
  return table;
}

// Three listed projects, the third without a name.
TEST(ChosenProjectRow, AWholeNumberOfAListedProjectAsPeopleTypeIt) {
  const ProjectTable table = tableOf({"motor", "sensor", ""});
  const struct {
    std::string answer;
    int row;
  } cases[] = {
      {"1", 1}, {"2", 2}, {"1.0", 1}, {"2.00", 2}, {"&H1", 1}, {"&h2", 2}, {"&O2", 2},
      {" 1", 1}, {"\t2", 2}, {"+1", 1}, {"1abc", 1}, {"2 ", 2},
      {"\x82\x50", 1},                  // a full-width 1
      {"\x82\x51\x81\x44\x82\x4f", 2},  // 2.0 in full width
      {" \x82\x50", 1},
      // A full-width blank, as an input method in full-width mode types it.
      {"\x81\x40\x82\x50", 1},
      {"\x81\x40" "2", 2},
      {"\x81\x40\t\x81\x40\x82\x51", 2},
      {"3", 0},  // listed, but without a name
      {"4", 0},  // not listed
      {"0", 0}, {"-1", 0}, {"-0", 0}, {"20", 0}, {"21", 0}, {"127", 0}, {"-128", 0},
      {"257", 0}, {"258", 0}, {"513", 0}, {"4294967297", 0},  // 1 or 2 in the low bits
      {"1.9", 0}, {"2.9", 0}, {"1.5", 0}, {"0.9", 0}, {"1.0000001", 0},
      {"\x82\x50\x81\x44\x82\x58", 0},  // 1.9 in full width
      {"\x81\x7c\x82\x50", 0},          // -1 in full width
      {"\x82\x4f", 0},                  // 0 in full width
      {"\x82\x50\x82\x51", 0},          // 12
      {"\x82\x50\x81\x40\x82\x51", 1},  // 1, a full-width blank, 2: the 1 is read
      {"abc", 0}, {"", 0}, {"&H", 0}, {"-&H1", 0}, {"\x81\x7c\x81\x40" "1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.row, chosenProjectRow(c.answer, table)) << hexBytes(c.answer);
}

// No fixed number of rows: the 26th and the 5,000th are chosen as the 1st is.
TEST(ChosenProjectRow, AnyNumberOfProjects) {
  ProjectTable table(1);
  for (int i = 1; i <= 5000; ++i) table.push_back({"p" + std::to_string(i), "f", "f\\p.hwp"});
  const struct {
    std::string answer;
    int row;
  } cases[] = {{"21", 21}, {"26", 26}, {"128", 128}, {"256", 256}, {"257", 257},
               {"5000", 5000}, {"&H1388", 5000}, {"5001", 0}, {"5000.5", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.row, chosenProjectRow(c.answer, table)) << c.answer;
  EXPECT_EQ(0, chosenProjectRow("1", ProjectTable(1)));
}

// A batch file names the project it just made, the last listed, in the
// letter case it likes; "" comes from a variable that is unset.
TEST(ProjectNamed, AListedNameInAnyLetterCaseTheLastRowToo) {
  const ProjectTable table = tableOf({"motor", "", "sensor", "drive_a"});
  const struct {
    std::string name;
    int row;
  } cases[] = {
      {"motor", 1}, {"MOTOR", 1}, {"Sensor", 3}, {"drive_a", 4}, {"DRIVE_A", 4},
      {"drive", 0}, {"drive_a ", 0}, {"1", 0},
      {"", 0},  // not the row without a name
  };
  for (const auto& c : cases) EXPECT_EQ(c.row, projectNamed(c.name, table)) << c.name;
  EXPECT_EQ(0, projectNamed("", tableOf({"motor", ""})));
  EXPECT_EQ(0, projectNamed("motor", ProjectTable(1)));
}

// A name that matches a row exactly wins over an earlier row that matches
// only in another letter case.
TEST(ProjectNamed, TheExactNameBeforeAnotherLetterCase) {
  const ProjectTable table = tableOf({"Motor", "motor", "SENSOR"});
  const struct {
    std::string name;
    int row;
  } cases[] = {{"Motor", 1}, {"motor", 2}, {"MOTOR", 1}, {"sensor", 3}, {"SENSOR", 3}};
  for (const auto& c : cases) EXPECT_EQ(c.row, projectNamed(c.name, table)) << c.name;
}

}  // namespace
}  // namespace hwsdup
