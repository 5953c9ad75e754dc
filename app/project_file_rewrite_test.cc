#include "app/project_file_rewrite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/duplication_plan.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"
#include "textio/file_reader.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

// The run the tests make: set by each test.
DuplicationPlan plan;

// The source project motor in D:\Projects\ws01, copied as drive.
void setWorkedExample() {
  plan = DuplicationPlan();
  plan.source = {"motor", "D:\\Projects\\ws01\\motor", "D:\\Projects\\ws01\\motor\\motor.hwp"};
  plan.newName = "drive";
  plan.workspaceFolder = "D:\\Projects\\ws01\\";
  plan.newFolder = "D:\\Projects\\ws01\\drive";
}

ProjectRenaming workedRenaming() {
  return renamingOf(plan.source, plan.newName, plan.newFolder);
}

struct StemCase {
  const char* folder;
  const char* projectFile;
  bool accepted;
  const char* stem;
};

TEST(DeriveNewProjectFile, StemAndPath) {
  const StemCase cases[] = {
      {"D:\\Projects\\ws01\\motor", "D:\\Projects\\ws01\\motor\\motor.hwp", true, "motor"},
      {"D:\\p\\m", "D:\\p\\m\\a.hwp", true, "a"},
      // In a subfolder, which the copy does not bring, also behind the
      // other separator.
      {"D:\\p\\m", "D:\\p\\m\\sub\\x.HWP", false, ""},
      {"D:\\p\\m", "D:\\p\\m\\prj/x.hwp", false, ""},
      {"D:\\p\\m", "D:\\p\\m\\\x95\x5c.hwp", true, "\x95\x5c"},  // "hyou" is no separator
      {"/home/p/m", "/home/p/m/m.hwp", true, "m"},
      {"D:\\p\\m", "D:\\p\\m\\.hwp", false, ""},   // 4 bytes after the folder
      {"D:\\p\\m", "D:\\p\\m\\a", false, ""},      // 1 to 3 bytes
      // Named as a project file: ".hwp" in any letter case ends the name.
      {"D:\\p\\m", "D:\\p\\m\\comm.txt", false, ""},
      {"D:\\p\\m", "D:\\p\\m\\a.hw", false, ""},
      {"D:\\p\\m", "D:\\p\\m\\a.hwpx", false, ""},
      {"D:\\p\\m", "D:\\p\\m\\a.HwP", true, "a"},
      // A folder that ends in its separator, as a drive's root does.
      {"T:\\", "T:\\root.hwp", true, "root"},
      {"T:\\", "t:/root.hwp", true, "root"},
      {"T:\\", "T:\\sub\\root.hwp", false, ""},
      {"T:\\", "T:\\", false, ""},
      {"D:\\p\\m\\", "D:\\p\\m\\m.hwp", true, "m"},
      {"/", "/root.hwp", true, "root"},
      {"D:\\p\\m", "D:\\p\\m", false, ""},
      {"D:\\p\\m", "D:\\q\\m\\m.hwp", false, ""},  // outside its folder
      {"D:\\p\\m", "D:\\p\\mm\\m.hwp", false, ""}, // the folder, but no separator
      {"", "\\m.hwp", false, ""},
      // Compared as Windows compares paths: letter case and the kind of
      // separator do not matter; the stem keeps its own bytes.
      {"Z:\\Work\\ws\\Motor", "z:\\work\\WS\\motor\\Motor.hwp", true, "Motor"},
      {"D:\\p\\m", "D:/p/m/a.hwp", true, "a"},
      // Beyond ASCII too: a folder of Greek alpha and full-width a, its
      // project file written with ALPHA and A.
      {"D:\\\x83\xbf\x82\x81", "d:\\\x83\x9f\x82\x60\\a.hwp", true, "a"},
      // "hyou" ends the folder: its second byte is no separator, and the
      // folder "D:\p\" + lead byte is not a folder of the file.
      {"D:\\p\\\x95\x5c", "D:\\p\\\x95\x5c\\a.hwp", true, "a"},
      {"D:\\p\\\x95", "D:\\p\\\x95\x5c" "abc.hwp", false, ""},
      // Double-byte characters are compared byte for byte: "a" and "di" in
      // katakana differ only in a second byte, 0x41 against 0x61.
      {"D:\\\x83\x41", "D:\\\x83\x61\\a.hwp", false, ""},
  };
  for (const StemCase& c : cases) {
    setWorkedExample();
    plan.source.folder = c.folder;
    plan.source.projectFile = c.projectFile;
    ByteString newProjectFile = "unset";
    EXPECT_EQ(c.accepted, deriveNewProjectFile(plan.source, plan.newFolder, &newProjectFile))
        << c.projectFile;
    if (!c.accepted) {
      EXPECT_EQ("unset", newProjectFile);
      continue;
    }
    EXPECT_EQ(std::string("D:\\Projects\\ws01\\drive\\") + c.stem + ".hwp", newProjectFile);
  }
}

TEST(DeriveNewProjectFile, JoinsWithTheSeparatorTheNewFolderUses) {
  const ProjectEntry source = {"m", "D:\\p\\m", "D:\\p\\m\\m.hwp"};
  const struct {
    const char* newFolder;
    const char* newProjectFile;
  } cases[] = {
      {"D:\\p\\drive", "D:\\p\\drive\\m.hwp"},
      {"/home/p/drive", "/home/p/drive/m.hwp"},
      {"D:/p\\drive", "D:/p\\drive\\m.hwp"},
      {"D:\\p/drive", "D:\\p/drive/m.hwp"},
      // The second byte of "hyou" is no separator.
      {"/home/\x95\x5c", "/home/\x95\x5c/m.hwp"},
  };
  for (const auto& c : cases) {
    ByteString newProjectFile;
    ASSERT_TRUE(deriveNewProjectFile(source, c.newFolder, &newProjectFile));
    EXPECT_BYTES(c.newProjectFile, newProjectFile);
  }
}

struct ReplaceCase {
  const char* field;
  const char* written;
};

// The worked example: motor in D:\Projects\ws01 copied as drive.
TEST(ReplaceProjectReferences, NameOnceAndTheFolderWhereverAPathOfItEnds) {
  setWorkedExample();
  const ReplaceCase cases[] = {
      {"\"motor\"", "\"drive\""},
      {"D:\\Projects\\ws01\\motor\\src\\main.c", "D:\\Projects\\ws01\\drive\\src\\main.c"},
      {"\"motor\" \"motor\"", "\"drive\" \"motor\""},
      {"motor", "motor"},
      // Every occurrence, each ending at a boundary: ; , " blank / end.
      {"D:\\Projects\\ws01\\motor;D:\\Projects\\ws01\\motor;D:\\Projects\\ws01\\motor",
       "D:\\Projects\\ws01\\drive;D:\\Projects\\ws01\\drive;D:\\Projects\\ws01\\drive"},
      {"\"-I=D:\\Projects\\ws01\\motor,-o=D:\\Projects\\ws01\\motor/x -l=D:\\Projects\\ws01\\motor \"",
       "\"-I=D:\\Projects\\ws01\\drive,-o=D:\\Projects\\ws01\\drive/x -l=D:\\Projects\\ws01\\drive \""},
      {"\"D:\\Projects\\ws01\\motor\"", "\"D:\\Projects\\ws01\\drive\""},
      // Inside an option string a double quote is written ^".
      {"\"-include=^\"D:\\Projects\\ws01\\motor^\" -x=D:\\Projects\\ws01\\motor^a\"",
       "\"-include=^\"D:\\Projects\\ws01\\drive^\" -x=D:\\Projects\\ws01\\motor^a\""},
      // A longer sibling is another project.
      {"D:\\Projects\\ws01\\motor_lib\\x.c D:\\Projects\\ws01\\motor2",
       "D:\\Projects\\ws01\\motor_lib\\x.c D:\\Projects\\ws01\\motor2"},
      {"D:\\Projects\\ws01\\motor.bak", "D:\\Projects\\ws01\\motor.bak"},
      // In any letter case, as Windows takes the name; the quoted name
      // only as it is written.
      {"d:\\projects\\ws01\\motor", "D:\\Projects\\ws01\\drive"},
      {"\"C:\\X\" D:\\PROJECTS\\WS01\\MOTOR\\Debug\\motor.abs \"MOTOR\"",
       "\"C:\\X\" D:\\Projects\\ws01\\drive\\Debug\\motor.abs \"MOTOR\""},
      {"", ""},
  };
  for (const ReplaceCase& c : cases) {
    ByteString field = c.field;
    replaceProjectReferences(field, workedRenaming());
    EXPECT_EQ(c.written, field) << c.field;
  }
}

TEST(ReplaceProjectReferences, ANewFolderThatHoldsTheOldOneIsNotReplacedAgain) {
  setWorkedExample();
  plan.newName = "motor2";
  plan.newFolder = "D:\\Projects\\ws01\\motor2";
  ByteString field = "D:\\Projects\\ws01\\motor\\a.c;D:\\Projects\\ws01\\motor";
  replaceProjectReferences(field, workedRenaming());
  EXPECT_EQ("D:\\Projects\\ws01\\motor2\\a.c;D:\\Projects\\ws01\\motor2", field);
}

// A match must start and end on whole characters: here the folder's bytes
// "x\motor" stand inside "hyou" + "motor" (0x95 0x5C "motor").
TEST(ReplaceFolderEverywhere, OnlyOnWholeCharacters) {
  ByteString field = "\x95\x5cmotor\\a.c";
  replaceFolderEverywhere(field, FolderPattern("\x5cmotor"), "\\drive");
  EXPECT_BYTES("\x95\x5cmotor\\a.c", field);
  field = "D:\\\x95\x5c\\a.c";
  replaceFolderEverywhere(field, FolderPattern("D:\\\x95"), "D:\\new");
  EXPECT_BYTES("D:\\\x95\x5c\\a.c", field);
  field = "D:\\\x95\x5c\\a.c";
  replaceFolderEverywhere(field, FolderPattern("D:\\\x95\x5c"), "D:\\new");
  EXPECT_BYTES("D:\\new\\a.c", field);
  // Double-byte letters fold too: full-width "m" (0x82 0x8D) is the
  // capital (0x82 0x6C) in another case. A second byte that looks like an
  // ASCII letter is no letter: "a" of 0x82 0x61 stays.
  field = "d:\\\x82\x6c\\a.c d:\\\x82\x61\\b.c";
  replaceFolderEverywhere(field, FolderPattern("D:\\\x82\x8d"), "D:\\new");
  EXPECT_BYTES("D:\\new\\a.c d:\\\x82\x61\\b.c", field);
}

// Whole lines of a project file, each field edited: the name once per
// field, the folder wherever a path of it ends, in any letter case, and
// never inside a double-byte character or across a field's edge.
struct LineCase {
  const char* name;
  std::string line;
  std::string written;
};

TEST(ReplaceProjectReferences, InEachFieldOfALine) {
  setWorkedExample();
  const std::string from = "D:\\Projects\\ws01\\motor", to = "D:\\Projects\\ws01\\drive";
  // "mo-ta" in katakana (0x83 0x82 0x81 0x5B 0x83 0x5E), and the kanji
  // "hyou" (0x95 0x5C), whose second byte is a backslash.
  const std::string katakana = "\x83\x82\x81\x5b\x83\x5e", hyou = "\x95\x5c";
  const std::string nul(1, '\0');
  const LineCase cases[] = {
      {"a path", "\"" + from + "\\src\\main.c\"", "\"" + to + "\\src\\main.c\""},
      {"double-byte text before", "\"" + katakana + "\" \"" + from + "\\a.c\", " + hyou + from,
       "\"" + katakana + "\" \"" + to + "\\a.c\", " + hyou + to},
      // After a lead byte the folder's first byte is a second byte.
      {"inside a character", "\"\x95" + from + "\", \x95\x95" + from,
       "\"\x95" + from + "\", \x95\x95" + to},
      {"a lead byte before a comma", "\x95," + from + ",\x95", "\x95," + to + ",\x95"},
      {"the ^\" of an option string",
       "\"-include=^\"" + from + "^\" -x=" + from + "^a -y=" + from + "^\"\"",
       "\"-include=^\"" + to + "^\" -x=" + from + "^a -y=" + to + "^\"\""},
      {"at a field's edges", from + "," + from + nul + from + ", " + from + "_",
       to + "," + to + nul + to + ", " + from + "_"},
      {"many in one line", "\"^\"" + from + "\\a.c^\",^\"" + from + "\\b.c^\",^\"" + from + "\"",
       "\"^\"" + to + "\\a.c^\",^\"" + to + "\\b.c^\",^\"" + to + "\""},
      {"the name and a folder", "\"motor\" \"" + from + "\"", "\"drive\" \"" + to + "\""},
      {"the name twice", "\"motor\" \"motor\", \"" + from + "\" \"motor\"",
       "\"drive\" \"motor\", \"" + to + "\" \"drive\""},
      {"a longer name", "\"" + from + "_lib\" " + from + "2", "\"" + from + "_lib\" " + from + "2"},
      // Another letter case: a lower-case drive letter, all capitals, and
      // after Japanese text; the quoted name keeps its case rule.
      {"other letter case", "\"d:\\projects\\ws01\\motor\\inc\" " + katakana +
           "D:\\PROJECTS\\WS01\\MOTOR\\Debug\\motor.abs, \"MOTOR\"",
       "\"" + to + "\\inc\" " + katakana + to + "\\Debug\\motor.abs, \"MOTOR\""},
      {"other case inside a character", "\x95" "d:\\projects\\ws01\\motor",
       "\x95" "d:\\projects\\ws01\\motor"},
      {"other case at a field's edge", "d:\\PROJECTS\\ws01\\Motor,D:\\projects\\WS01\\motor_",
       to + ",D:\\projects\\WS01\\motor_"},
      // Windows takes "/" for "\\" too, as another tool may write it.
      {"forward slashes", "\"D:/Projects/ws01/motor/a.c\" d:\\projects/WS01\\Motor/b.c",
       "\"" + to + "/a.c\" " + to + "/b.c"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ByteString byField = c.line;
    editLineFieldsInPlace(byField, [](ByteString& field) {
      replaceProjectReferences(field, workedRenaming());
    });
    EXPECT_BYTES(c.written, byField);
  }
}

class RewriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plan = DuplicationPlan();
    folder.makeFolder("motor");
    folder.makeFolder("drive");
    plan.source = {"motor", folder.file("motor"), folder.file("motor") + kSeparator + "motor.hwp"};
    plan.newName = "drive";
    plan.workspaceFolder = folder.path();
    plan.newFolder = folder.file("drive");
  }
  std::string source(const std::string& text) {
    folder.write(std::string("motor") + kSeparator + "motor.hwp", text);
    return text;
  }
  std::string written() { return folder.read(std::string("drive") + kSeparator + "motor.hwp"); }
  // Derives the new project file, as the checks before writing do, and
  // writes it.
  bool rewrite() {
    if (!deriveNewProjectFile(plan.source, plan.newFolder, &plan.newProjectFile)) return false;
    return rewriteProjectFile(plan.source.projectFile, plan.newProjectFile,
                              renamingOf(plan.source, plan.newName, plan.newFolder), &failure);
  }
  // The new file is the source cut at each LF (a CR before it dropped),
  // each line's fields edited, each line ended with CR LF. A last line of
  // blanks without a line end is no line.
  void expectEachLineEdited(const std::string& text) {
    const ProjectRenaming renaming = renamingOf(plan.source, plan.newName, plan.newFolder);
    std::string expected;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      const bool lastWithoutEnd = end == std::string::npos;
      if (lastWithoutEnd) end = text.size();
      ByteString line = text.substr(start, end - start);
      if (!lastWithoutEnd && !line.empty() && line.back() == '\r') line.pop_back();
      start = end + 1;
      if (lastWithoutEnd && line.find_first_not_of(" \t") == std::string::npos) break;
      editLineFieldsInPlace(line, [&](ByteString& field) { replaceProjectReferences(field, renaming); });
      expected += line + "\r\n";
    }
    const std::string got = written();
    std::size_t differs = 0;
    while (differs < got.size() && differs < expected.size() && got[differs] == expected[differs])
      ++differs;
    EXPECT_TRUE(got == expected) << "first difference at " << differs << " of " << expected.size()
                                 << ": " << testing_support::hexBytes(got.substr(differs, 16))
                                 << " for "
                                 << testing_support::hexBytes(expected.substr(differs, 16));
  }
  ScratchFolder folder;
  Failure failure;
};

TEST_F(RewriteTest, LinesAreWrittenBackWholeWithTheReplacements) {
  const std::string from = folder.file("motor"), to = folder.file("drive");
  source("\"motor\"\r\n" + from + "\\src\\main.c\r\n[A, B]\r\n[Section]\r\n\r\n"
         "\"-cpu=sh2a\", \"-include=" + from + "\", -debug\r\n"
         "    \"-output=" + from + "\\Debug\\motor.abs\"\r\n"
         "[A,B,C]\r\n]x[\r\n[A \"x,y\"]\r\nlast line");
  ASSERT_TRUE(rewrite());
  EXPECT_BYTES("\"drive\"\r\n" + to + "\\src\\main.c\r\n[A, B]\r\n[Section]\r\n\r\n"
               "\"-cpu=sh2a\", \"-include=" + to + "\", -debug\r\n"
               "    \"-output=" + to + "\\Debug\\motor.abs\"\r\n"
               "[A,B,C]\r\n]x[\r\n[A \"x,y\"]\r\nlast line\r\n",
               written());
  EXPECT_EQ(to + kSeparator + "motor.hwp", plan.newProjectFile);
}

// The name twice in a line, a folder after a double-byte character, and
// references on a field's edges, as the field rule gives them.
TEST_F(RewriteTest, EachFieldOfEachLineIsEdited) {
  const std::string from = folder.file("motor"), to = folder.file("drive");
  source("\"motor\" \"motor\", \"motor\"\r\n" + from + ";" + from + "x;" + from + "\r\n" +
         "\x95\x5c " + from + ", " + from + "\r\n" + from + std::string("\0", 1) + from + "_\r\n");
  ASSERT_TRUE(rewrite());
  EXPECT_BYTES("\"drive\" \"motor\", \"drive\"\r\n" + to + ";" + from + "x;" + to + "\r\n" +
                   "\x95\x5c " + to + ", " + to + "\r\n" + to + std::string("\0", 1) + from + "_\r\n",
               written());

  // A folder with a comma in it is cut in two where no double quotes hold
  // the comma, and is then no reference.
  folder.makeFolder("mo,tor");
  plan.source = {"mo,tor", folder.file("mo,tor"),
                         folder.file("mo,tor") + kSeparator + "motor.hwp"};
  const std::string commaFolder = folder.file("mo,tor");
  folder.write(std::string("mo,tor") + kSeparator + "motor.hwp",
               "\"" + commaFolder + "\\a.c\"\r\n" + commaFolder + "\\a.c\r\n\"mo,tor\"\r\n");
  ASSERT_TRUE(rewrite());
  EXPECT_BYTES("\"" + to + "\\a.c\"\r\n" + commaFolder + "\\a.c\r\n\"drive\"\r\n", written());
}

// A file of several read-aheads, a line longer than one among its lines, of
// references in any letter case, the name, Japanese text, field edges and
// both line ends, so that lines and references fall on every edge of the
// read-ahead.
TEST_F(RewriteTest, LinesAcrossTheReadAhead) {
  std::string from = folder.file("motor"), capitals = from;
  for (char& c : capitals)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string pieces[] = {from,    capitals, "\\a.c", "\"motor\"", "\x83\x82\x95\x5c",
                                "\x95",   ",",      " ",       "^\"",      "\r\n",
                                "\n",     "x",      from + "_"};
  std::mt19937 random(21);
  std::string text;
  while (text.size() < 3 * kReadAheadBytes) {
    if (text.size() > kReadAheadBytes && text.size() < kReadAheadBytes + 100)
      while (text.size() < 2 * kReadAheadBytes + 100) text += "^\"" + from + "\\b.c^\",";
    text += pieces[random() % (sizeof pieces / sizeof pieces[0])];
  }
  source(text);
  ASSERT_TRUE(rewrite());
  expectEachLineEdited(text);
}

// Lines longer than the read-ahead, with a reference, a line end or a
// folder after a lead byte just where the read-ahead ends.
TEST_F(RewriteTest, LongLinesOnTheEdgesOfTheReadAhead) {
  const std::string from = folder.file("motor");
  const std::size_t piece = kReadAheadBytes, firstCut = piece - (from.size() + 2);
  auto padded = [&](std::string line, std::size_t size) {
    line.resize(std::max(size, line.size()), 'x');
    return line + "\r\n";
  };
  std::vector<std::string> lines;
  for (std::size_t at = firstCut - 2; at <= firstCut + 1; ++at)
    for (const char* before : {"\x83", " ", "\x83\x83"})
      for (const char* after : {"\\a.c", "^\"", " "})
        lines.push_back(padded(std::string(at - std::strlen(before), 'x') + before + from + after,
                               piece + 10));
  const std::size_t n = from.size();
  for (std::size_t at : {piece - n - 1, piece - n, piece - n / 2, piece - 1, piece}) {
    lines.push_back(padded(std::string(at, 'x') + from + "\\a.c", piece + 10));
    lines.push_back(padded(std::string(at, 'x') + "\"motor\"", 2 * piece + 10));
  }
  lines.push_back(std::string(piece, 'x') + "\n");
  lines.push_back(std::string(piece - 1, 'x') + "\r\n");
  lines.push_back(std::string(2 * piece - 1, 'x') + "\r\r\n");
  lines.push_back(padded(from + "\\a.c", 2 * piece - from.size() - 4) + "\n");
  // The name twice, far apart in two fields.
  lines.push_back(padded("\"motor\"" + std::string(piece, ' ') + ", \"motor\" " + from, 0));
  for (const std::string& line : lines) {
    const std::string text = source("\"motor\"\r\n" + line + from + "\r\n");
    ASSERT_TRUE(rewrite());
    expectEachLineEdited(text);
  }
}

// Whichever call fails, or write comes up short, the rewrite either writes
// the whole file without a failure or names the file that failed. The
// source has a line longer than the read-ahead, so that a line is read and
// written in several calls.
TEST_F(RewriteTest, EveryFailureIsReported) {
  const std::string from = folder.file("motor");
  const std::string sourceFile = from + kSeparator + "motor.hwp";
  const std::string text = source("\"motor\"\r\n" + std::string(kReadAheadBytes, ' ') +
                                  "\"motor\" " + from + std::string(kReadAheadBytes, ' ') +
                                  ", \"motor\"\r\n" + from + "\r\n");
  long calls = 0, writes = 0;
  {
    const auto counting = testing_support::injectFault(testing_support::FaultPlan());
    ASSERT_TRUE(rewrite());
    calls = testing_support::countedCalls();
    writes = testing_support::countedCallsByName().at("writeFile");
  }
  expectEachLineEdited(text);
  const std::string whole = written();
  const struct {
    const char* callName;
    long count;
    testing_support::FaultAction action;
  } faults[] = {{"", calls, testing_support::FaultAction::Fail},
                {"writeFile", writes, testing_support::FaultAction::ShortWrite}};
  for (const auto& fault : faults) {
    for (long failAt = 1; failAt <= fault.count; ++failAt) {
      SCOPED_TRACE(std::string(fault.callName) + " call " + std::to_string(failAt));
      testing_support::FaultPlan faultPlan;
      faultPlan.failAt = failAt;
      faultPlan.callName = fault.callName;
      faultPlan.action = fault.action;
      failure = Failure();
      bool ok = false;
      {
        const auto injected = testing_support::injectFault(faultPlan);
        ok = rewrite();
      }
      if (ok) {
        EXPECT_TRUE(whole == written());
        EXPECT_TRUE(failure.path.empty()) << failure.path;
      } else {
        EXPECT_TRUE(failure.path == sourceFile || failure.path == plan.newProjectFile)
            << failure.path;
      }
    }
  }
}

TEST_F(RewriteTest, LineEndsBecomeCrLf) {
  source("a\nb\r\n  ");
  ASSERT_TRUE(rewrite());
  EXPECT_BYTES("a\r\nb\r\n", written());

  source("");
  ASSERT_TRUE(rewrite());
  EXPECT_BYTES("", written());
}

TEST_F(RewriteTest, AnExistingNewProjectFileIsReplaced) {
  folder.write(std::string("drive") + kSeparator + "motor.hwp", "copied by the folder copy, longer");
  source("\"motor\"\r\n");
  ASSERT_TRUE(rewrite());
  EXPECT_BYTES("\"drive\"\r\n", written());
}

TEST_F(RewriteTest, FailuresWriteNothingUsable) {
  const std::string sourceFile = folder.file("motor") + kSeparator + "motor.hwp";
  // An unreadable source.
  EXPECT_FALSE(rewrite());
  EXPECT_EQ(sourceFile, failure.path);
  EXPECT_FALSE(failure.reason.empty());
  EXPECT_FALSE(folder.exists(std::string("drive") + kSeparator + "motor.hwp"));

  // A new project file that cannot be created.
  source("\"motor\"\r\n");
  plan.newFolder = folder.file("missing");
  plan.newName = "missing";
  EXPECT_FALSE(rewrite());
  EXPECT_EQ(plan.newProjectFile, failure.path);

  // The new project file would be the source itself: it stays as it was.
  plan.newName = "motor";
  plan.newFolder = folder.file("motor");
  EXPECT_FALSE(rewrite());
  EXPECT_EQ(plan.newProjectFile, failure.path);
  EXPECT_BYTES("\"motor\"\r\n", folder.read(std::string("motor") + kSeparator + "motor.hwp"));

}

}  // namespace
}  // namespace hwsdup
