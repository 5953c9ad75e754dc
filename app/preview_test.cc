#include "app/preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/needed_files.h"
#include "text/messages.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::kSeparator;
using testing_support::ScratchFolder;

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.makeFolder("motor");
    folder.makeFolder(std::string("motor") + kSeparator + "src");
    folder.write(std::string("motor") + kSeparator + "src" + kSeparator + "main.c", "");
    from = folder.file("motor");
    to = folder.file("drive");
  }
  ProjectRenaming renaming() const {
    return renamingOf({"motor", from, from + kSeparator + "motor.hwp"}, "drive", to);
  }
  std::string sourceFile() const { return from + kSeparator + "motor.hwp"; }
  // The files in subfolders the preview names, as the project file writes
  // them.
  std::vector<std::string> neededAsWritten() {
    NeededFiles found;
    Failure unread;
    EXPECT_TRUE(readNeededFiles(sourceFile(), FolderPattern(from), &found, &unread));
    std::vector<std::string> written;
    for (const NeededFile& file : found.files) written.push_back(file.written);
    return written;
  }
  ScratchFolder folder;
  std::string from, to;
  Failure failure;
};

// References counted as the rewrite replaces them, the changed lines shown
// before and after up to ten, and the files in subfolders named once each;
// the build's outputs, not there yet, are not named.
TEST_F(PreviewTest, CountsWhatTheRewriteReplaces) {
  const std::string sep(1, kSeparator);
  std::string text = "[Project]\r\n\"motor\" \"" + from + "\"\r\n" +      // 2 references
                     "\"-include=" + from + sep + "inc\", " + from + sep + "src" + sep +
                     "main.c\r\n" +                                       // 2, one in src
                     "untouched " + from + "_lib" + sep + "x.c\r\n" +     // none
                     from + sep + "src" + sep + "main.c;" + from + sep + "a.c\r\n";  // 2
  for (int i = 0; i < 10; ++i) text += from + sep + "Debug" + sep + "motor.abs\r\n";
  folder.write(std::string("motor") + kSeparator + "motor.hwp", text);

  ProjectFilePreview preview;
  ASSERT_TRUE(previewProjectFile(sourceFile(), renaming(), &preview, &failure));
  EXPECT_EQ(16u, preview.references);
  EXPECT_EQ(13u, preview.lines);
  ASSERT_EQ(kPreviewedLines, preview.firstLines.size());
  EXPECT_BYTES("\"motor\" \"" + from + "\"", preview.firstLines[0].first);
  EXPECT_BYTES("\"drive\" \"" + to + "\"", preview.firstLines[0].second);
  EXPECT_BYTES(from + sep + "src" + sep + "main.c;" + from + sep + "a.c",
               preview.firstLines[2].first);
  const std::vector<std::string> inSubfolders = {from + sep + "src" + sep + "main.c"};
  EXPECT_EQ(inSubfolders, neededAsWritten());
}

// A comma ends a path: each file of a comma list in one quoted option is
// named, not only the last.
TEST_F(PreviewTest, EachFileOfACommaListIsNamed) {
  const std::string sep(1, kSeparator);
  folder.makeFolder(std::string("motor") + kSeparator + "lib");
  const std::string util = from + sep + "lib" + sep + "util.lib";
  const std::string io = from + sep + "lib" + sep + "io.lib";
  folder.write(std::string("motor") + kSeparator + "lib" + kSeparator + "util.lib", "");
  folder.write(std::string("motor") + kSeparator + "lib" + kSeparator + "io.lib", "");
  folder.write(std::string("motor") + kSeparator + "motor.hwp",
               "[Options]\r\n\"-library=" + util + "," + io + "\"\r\n");

  ProjectFilePreview preview;
  ASSERT_TRUE(previewProjectFile(sourceFile(), renaming(), &preview, &failure));
  EXPECT_EQ(2u, preview.references);
  EXPECT_EQ(1u, preview.lines);
  EXPECT_EQ((std::vector<std::string>{util, io}), neededAsWritten());
}

// A new folder that is the old one's beginning ("...\motor" as
// "...\mot"), replaced at the line's end, differs from no byte after it:
// the line is still shown, around where the edited one ends.
TEST_F(PreviewTest, ANewFolderThatBeginsTheOldOneAtTheLineEnd) {
  folder.write(std::string("motor") + kSeparator + "motor.hwp", "IncludeDir=" + from + "\r\n");
  const std::string shorter = from.substr(0, from.size() - 2);
  ProjectFilePreview preview;
  ASSERT_TRUE(previewProjectFile(
      sourceFile(), renamingOf({"motor", from, from + kSeparator + "motor.hwp"}, "mot", shorter),
      &preview, &failure));
  EXPECT_EQ(1u, preview.references);
  ASSERT_EQ(1u, preview.firstLines.size());
  // Shown up to the end of each, from a little before the change.
  const std::string& before = preview.firstLines[0].first;
  const std::string& after = preview.firstLines[0].second;
  EXPECT_TRUE(testing_support::endsWith(before, from.substr(from.size() - 12))) << before;
  EXPECT_TRUE(testing_support::endsWith(after, shorter.substr(shorter.size() - 10))) << after;
  EXPECT_EQ(before.size(), after.size() + 2);
}

TEST_F(PreviewTest, AnUnreadableProjectFileIsNamed) {
  ProjectFilePreview preview;
  EXPECT_FALSE(previewProjectFile(sourceFile(), renaming(), &preview, &failure));
  EXPECT_EQ(sourceFile(), failure.path);
}

// The new line goes before the [INFORMATION] line of the section the
// listing took, counted from 1.
TEST_F(PreviewTest, TheLineBeforeWhichTheNewProjectGoes) {
  folder.write("ws01.hws",
               "[HIMDBVersion]\r\n[PROJECTS]\r\n\"a\" \"x\" \"y\" 0 \r\n[INFORMATION]\r\n"
               "[PROJECTS]\n\"b\" \"x\" \"y\" 0 \n\n  [INFORMATION]  \nrest\r\n");
  std::size_t line = 0;
  ASSERT_TRUE(lineOfSectionEnd(folder.file("ws01.hws"), 1, &line, &failure));
  EXPECT_EQ(4u, line);
  ASSERT_TRUE(lineOfSectionEnd(folder.file("ws01.hws"), 2, &line, &failure));
  EXPECT_EQ(8u, line);
  EXPECT_FALSE(lineOfSectionEnd(folder.file("ws01.hws"), 3, &line, &failure));
  EXPECT_EQ(folder.file("ws01.hws"), failure.path);
  EXPECT_BYTES(kReasonNoSectionEnd, failure.reason);
}

}  // namespace
}  // namespace hwsdup
