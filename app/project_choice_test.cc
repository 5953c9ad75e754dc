#include "app/project_choice.h"

#include <gtest/gtest.h>

#include "app/run_state.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::hexBytes;

// Three listed projects, the third without a name; row 4 holds a project of
// an earlier section, which the listing did not show last.
TEST(ChosenProjectRow, AWholeNumberOfAListedProjectAsPeopleTypeIt) {
  resetRunState();
  run.projectTable[1].name = "motor";
  run.projectTable[2].name = "sensor";
  run.projectTable[4].name = "old";
  const struct {
    std::string answer;
    int row;
  } cases[] = {
      {"1", 1}, {"2", 2}, {"1.0", 1}, {"2.00", 2}, {"&H1", 1}, {"&h2", 2}, {"&O2", 2},
      {" 1", 1}, {"\t2", 2}, {"+1", 1}, {"1abc", 1}, {"2 ", 2},
      {"\x82\x50", 1},                  // a full-width 1
      {"\x82\x51\x81\x44\x82\x4f", 2},  // 2.0 in full width
      {" \x82\x50", 1},
      {"3", 0},  // listed, but without a name
      {"4", 0},  // not listed by the last section
      {"0", 0}, {"-1", 0}, {"-0", 0}, {"20", 0}, {"21", 0}, {"127", 0}, {"-128", 0},
      {"257", 0}, {"258", 0}, {"513", 0}, {"4294967297", 0},  // 1 or 2 in the low bits
      {"1.9", 0}, {"2.9", 0}, {"1.5", 0}, {"0.9", 0}, {"1.0000001", 0},
      {"\x82\x50\x81\x44\x82\x58", 0},  // 1.9 in full width
      {"\x81\x7c\x82\x50", 0},          // -1 in full width
      {"\x82\x4f", 0},                  // 0 in full width
      {"\x82\x50\x82\x51", 0},          // 12
      {"abc", 0}, {"", 0}, {"&H", 0}, {"-&H1", 0}, {"\x81\x40" "1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.row, chosenProjectRow(c.answer, 3)) << hexBytes(c.answer);
}

TEST(ChosenProjectRow, NoRowPastTheTable) {
  resetRunState();
  for (ProjectEntry& entry : run.projectTable) entry.name = "p";
  EXPECT_EQ(20, chosenProjectRow("20", 25));
  EXPECT_EQ(0, chosenProjectRow("21", 25));
  EXPECT_EQ(0, chosenProjectRow("1", 0));
}

}  // namespace
}  // namespace hwsdup
