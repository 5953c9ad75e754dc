/*
 * Writes small workspace texts to a scratch folder, reads them with readWorkspaceProjects and
 * checks the screen text, the project table, the section number and the closing flag. The
 * fixture's list() does the writing and reading and leaves its result in the shared `listing`,
 * which the tests then inspect. Several tests send many workspaces through one fixture, so they
 * also rely on each read starting afresh instead of adding to the rows of the one before.
 */
#include "app/project_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

// Puts CR LF after the last line too; cases about a missing last line end or about LF alone spell
// out their text by hand.
std::string crlfLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

class ProjectListTest : public ::testing::Test {
 protected:
  // Lists `content` as a workspace file; returns what is shown.
  std::string list(const std::string& content) {
    folder.write("ws.hws", content);
    // EXPECT, not ASSERT: a googletest ASSERT returns without a value, which a function returning
    // a string cannot do.
    EXPECT_TRUE(readWorkspaceProjects(folder.file("ws.hws"), &listing, &failure));
    return listing.shown;
  }
  // Row 0 is a placeholder that is there even for an empty list, so a table of size 1 means no
  // projects.
  int projectCount() const { return static_cast<int>(listing.projects.size()) - 1; }
  ScratchFolder folder;
  WorkspaceListing listing;
  Failure failure;
};

TEST_F(ProjectListTest, TheWorkedExampleFillsRowOne) {
  const std::string line =
      "\"motor\" \"D:\\Projects\\ws01\\motor\" \"D:\\Projects\\ws01\\motor\\motor.hwp\" 0 ";
  // 7 + 24 + 34 characters for the quoted values, 1 for the 0 and 4 blanks, the one at the end
  // included, make 70.
  ASSERT_EQ(70u, line.size());
  EXPECT_BYTES("1 : motor\r\n", list(crlfLines({"[PROJECTS]", line, "[INFORMATION]"})));
  EXPECT_EQ(1, projectCount());
  EXPECT_EQ("motor", listing.projects[1].name);
  EXPECT_EQ("D:\\Projects\\ws01\\motor", listing.projects[1].folder);
  EXPECT_EQ("D:\\Projects\\ws01\\motor\\motor.hwp", listing.projects[1].projectFile);
  // Row 0 stays unfilled, so that a number on the screen is the index of its row without any
  // shift.
  EXPECT_EQ("", listing.projects[0].name);
}

// Where the entry is read, "...\motor\" becomes the folder "...\motor",
// for the copy, the new project file and the rewrite alike; a root stays.
TEST_F(ProjectListTest, AFolderIsStoredWithoutOneSeparatorAtItsEnd) {
  // The first folder reads "D:\ws\a\" in the file: the backslash before the closing quote must not
  // be taken as escaping it, or the project file would not be cut as its own value.
  list(crlfLines({"[PROJECTS]", "\"a\" \"D:\\ws\\a\\\" \"D:\\ws\\a\\a.hwp\" 0 ",
                  "\"b\" \"D:\\\" \"D:\\b.hwp\" 0 ", "[INFORMATION]"}));
  EXPECT_EQ("D:\\ws\\a", listing.projects[1].folder);
  EXPECT_EQ("D:\\ws\\a\\a.hwp", listing.projects[1].projectFile);
  // The root keeps its separator because "D:" alone means the current folder of that drive.
  EXPECT_EQ("D:\\", listing.projects[2].folder);
}

// `count` is checked apart from `printed`, so a row that is shown but not stored, or stored but
// not shown, fails.
struct ListCase {
  const char* name;
  std::string workspace;
  std::string printed;
  int count;
};

TEST_F(ProjectListTest, SectionsAndLines) {
  // Whatever stands in an open section and is no marker takes a number, even a blank line. In the
  // comma case, [INFORMATION],"b" "f" "p" 0 does not close the section but is cut at the comma:
  // its first part has no quoted name and gives "2 : ", its second gives "3 : b". Only the next
  // line closes the section, so "y" is not listed.
  const ListCase cases[] = {
      {"markers only as whole lines, blanks around them aside",
       crlfLines({"\"x\" \"a\" \"b\" 0 ", "ab[PROJECTS]cd", " [PROJECTS]\t",
                  "\"a\" \"f\" \"p\" 0 ", "\"see [INFORMATION]\" \"DefaultSession\" \"s\" 0 ",
                  "\t[INFORMATION]  ", "\"note\" \"see [PROJECTS] below\"", "\"z\" \"f\" \"p\" 0 "}),
       "1 : a\r\n2 : see [INFORMATION]\r\n", 2},
      {"a line with a comma is no marker line",
       crlfLines({"[PROJECTS],\"x\" \"f\" \"p\" 0 ", "[PROJECTS]", "\"a\" \"f\" \"p\" 0 ",
                  "[INFORMATION],\"b\" \"f\" \"p\" 0 ", "[INFORMATION]", "\"y\" \"f\" \"p\" 0 "}),
       "1 : a\r\n2 : \r\n3 : b\r\n", 3},
      {"lower-case markers are no markers",
       crlfLines({"[projects]", "\"x\" \"f\" \"p\" 0 ", "[PROJECTS]", "\"a\" \"f\" \"p\" 0 ",
                  "[information]", "[INFORMATION]"}),
       "1 : a\r\n2 : \r\n", 2},
      {"blank line and empty name",
       crlfLines({"[PROJECTS]", "\"a\" \"f\" \"p\" 0 ", "", "\"\" \"f\" \"p\" 0 ",
                  "[INFORMATION]"}),
       "1 : a\r\n2 : \r\n3 : \r\n", 3},
      {"comma outside quotes makes a further line",
       crlfLines({"[PROJECTS]", "\"a\" \"f\" \"p\" 0 ,\"b\" \"g\" \"q\" 0 ", "[INFORMATION]"}),
       "1 : a\r\n2 : b\r\n", 2},
      {"blanks and tabs before a line",
       crlfLines({"  [PROJECTS]", " \t \"a\" \"f\" \"p\" 0 ", "[INFORMATION]"}),
       "1 : a\r\n", 1},
      {"no information marker runs to the end",
       crlfLines({"[PROJECTS]", "\"a\" \"f\" \"p\" 0 ", "\"b\" \"f\" \"p\" 0 "}),
       "1 : a\r\n2 : b\r\n", 2},
      {"blanks after the last line end list nothing twice",
       crlfLines({"[PROJECTS]", "\"a\" \"f\" \"p\" 0 "}) + "   ",
       "1 : a\r\n", 1},
      {"last line without a line end",
       "[PROJECTS]\r\n\"a\" \"f\" \"p\" 0 ", "1 : a\r\n", 1},
      {"no projects section", crlfLines({"[INFORMATION]", "\"a\" \"f\" \"p\" 0 "}), "", 0},
      {"empty file", "", "", 0},
      {"lf line ends", "[PROJECTS]\n\"a\" \"f\" \"p\" 0 \n[INFORMATION]\n", "1 : a\r\n", 1},
  };
  for (const ListCase& c : cases) {
    // list() has to run before projectCount(), which reads the listing that call leaves behind.
    EXPECT_BYTES(c.printed, list(c.workspace)) << c.name;
    EXPECT_EQ(c.count, projectCount()) << c.name;
  }
}

// One table through every section: the numbers on the screen are the rows
// an answer chooses, and every row's name is taken.
TEST_F(ProjectListTest, ASecondSectionNumbersOn) {
  std::string printed = list(crlfLines(
      {"[PROJECTS]", "\"a\" \"f\" \"p\" 0 ", "\"b\" \"f\" \"p\" 0 ", "\"c\" \"f\" \"p\" 0 ",
       "[INFORMATION]", "[PROJECTS]", "\"x\" \"f\" \"p\" 0 ", "[INFORMATION]"}));
  EXPECT_BYTES("1 : a\r\n2 : b\r\n3 : c\r\n4 : x\r\n", printed);
  EXPECT_EQ(4, projectCount());
  // Row 0 and four projects make 5; ASSERT ends the test here, before the indexes below could run
  // past a shorter table.
  ASSERT_EQ(5u, listing.projects.size());
  EXPECT_EQ("a", listing.projects[1].name);
  EXPECT_EQ("c", listing.projects[3].name);
  EXPECT_EQ("x", listing.projects[4].name);
  // The new line still goes in front of the second section's end.
  EXPECT_EQ(2, listing.section);
  EXPECT_TRUE(listing.sectionClosed);
}

TEST_F(ProjectListTest, AMissingWorkspaceListsNothing) {
  // True with an empty list: absence is no read failure here. Dialogue::listProjects looks for a
  // missing workspace itself before it calls this.
  EXPECT_TRUE(readWorkspaceProjects(folder.file("missing.hws"), &listing, &failure));
  EXPECT_EQ("", listing.shown);
  EXPECT_EQ(0, projectCount());
}

// Which section the table came from, and whether an "[INFORMATION]" line
// closed it: the update puts the new project in front of that line.
TEST_F(ProjectListTest, NotesTheSectionAndWhetherItWasClosed) {
  // Both values describe the last section opened. In "a second section left open" the first
  // [INFORMATION] closes section 1, but the next [PROJECTS] starts section 2 as open, giving 2 and
  // false. A closing line ahead of any section counts for nothing.
  const struct {
    const char* name;
    std::string workspace;
    int section;
    bool closed;
  } cases[] = {
      {"closed", crlfLines({"[A]", "[PROJECTS]", "\"a\" \"f\" \"p\" 1", "[INFORMATION]",
                            "\"x [INFORMATION]\""}),
       1, true},
      {"the text before the section only",
       crlfLines({"[INFORMATION]", "[PROJECTS]", "\"a\" \"f\" \"p\" 1"}), 1, false},
      {"a second section",
       crlfLines({"[PROJECTS]", "[INFORMATION]", "[PROJECTS]", "x[INFORMATION]", "\t[INFORMATION] "}),
       2, true},
      {"a value that holds the closing text",
       crlfLines({"[PROJECTS]", "\"a\" \"f\" \"p\" 1", "\"see [INFORMATION]\" \"DefaultSession\""}),
       1, false},
      {"a second section left open", crlfLines({"[PROJECTS]", "[INFORMATION]", "[PROJECTS]"}), 2,
       false},
      {"no section", crlfLines({"[INFORMATION]"}), 0, false},
  };
  for (const auto& c : cases) {
    list(c.workspace);
    EXPECT_EQ(c.section, listing.section) << c.name;
    EXPECT_EQ(c.closed, listing.sectionClosed) << c.name;
  }
}

TEST_F(ProjectListTest, AWorkspaceThatIsThereButCannotBeReadIsAFailure) {
  // A folder under the workspace's name exists yet cannot be read as a file, which brings about
  // the failure without changing permissions.
  folder.makeFolder("folder.hws");
  EXPECT_FALSE(readWorkspaceProjects(folder.file("folder.hws"), &listing, &failure));
  EXPECT_EQ("", listing.shown);
  EXPECT_EQ(folder.file("folder.hws"), failure.path);
}

// No fixed number of rows: the 21st project and those after it are listed
// and stored as the first is (once, a table of 20 rows stopped there).
TEST_F(ProjectListTest, EveryProjectIsListedAndStored) {
  // 20 fills the row count named above exactly and 21 goes one past it; 300 also brings in
  // three-digit numbers.
  for (int total : {20, 21, 26, 300}) {
    std::string workspace = "[PROJECTS]\r\n", expected;
    for (int i = 1; i <= total; ++i) {
      std::string name = "p" + std::to_string(i);
      workspace += "\"" + name + "\" \"f\" \"f\\" + name + ".hwp\" 0 \r\n";
      expected += std::to_string(i) + " : " + name + "\r\n";
    }
    workspace += "[INFORMATION]\r\n";
    EXPECT_BYTES(expected, list(workspace)) << total;
    EXPECT_EQ(total, projectCount());
    // Checked before back(), which on a table holding only row 0 would give the placeholder.
    ASSERT_EQ(static_cast<std::size_t>(total) + 1, listing.projects.size());
    const std::string last = "p" + std::to_string(total);
    EXPECT_EQ(last, listing.projects.back().name);
    EXPECT_EQ("f\\" + last + ".hwp", listing.projects.back().projectFile);
  }
}

}  // namespace
}  // namespace hwsdup
