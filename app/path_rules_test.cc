#include "app/path_rules.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::hexBytes;

// The kanji "hyou" (0x95 0x5C): its second byte is a backslash. "Po"
// (0x83 0x7C) ends in a vertical bar; katakana "a" (0x83 0x41) and "di"
// (0x83 0x61) differ only in a second byte that is an ASCII letter.
const std::string kHyou = "\x95\x5c";
const std::string kPo = "\x83\x7c";
const std::string kA = "\x83\x41";
const std::string kDi = "\x83\x61";

struct FolderCase {
  std::string workspacePath;
  std::string workspaceFolder;
};

TEST(FolderOf, TakesTheFolderThatHoldsTheWorkspace) {
  const FolderCase cases[] = {
      {"D:\\Projects\\ws01\\ws01.hws", "D:\\Projects\\ws01\\"},
      {"C:\\Users\\taro\\Documents\\ws01\\ws01.hws", "C:\\Users\\taro\\Documents\\ws01\\"},
      {"D:\\Projects01\\ws\\a.hws", "D:\\Projects01\\ws\\"},
      {"D:\\w\\ws01.hws", "D:\\w\\"},
      {"ws01.hws", ""},
      {"", ""},
      {"C:\\ws\\" + kHyou + ".hws", "C:\\ws\\"},
      {"C:\\" + kHyou + "\\ws.hws", "C:\\" + kHyou + "\\"},
      {"/home/taro/ws/ws01.hws", "/home/taro/ws/"},
      {"D:/ws/ws01.hws", "D:/ws/"},
  };
  for (const FolderCase& c : cases)
    EXPECT_BYTES(c.workspaceFolder, folderOf(c.workspacePath)) << c.workspacePath;
}

TEST(WithoutTrailingSeparator, OneSeparatorAtTheEndButNotARoots) {
  const struct {
    std::string folder, without;
  } cases[] = {
      {"C:\\ws01\\motor\\", "C:\\ws01\\motor"},
      {"C:\\ws01\\motor", "C:\\ws01\\motor"},
      {"D:/ws/motor/", "D:/ws/motor"},
      {"/home/ws/motor/", "/home/ws/motor"},
      {"C:\\" + kHyou + "\\", "C:\\" + kHyou},
      {"C:\\" + kHyou, "C:\\" + kHyou},  // its 0x5C is no separator
      {"\\\\server\\share\\", "\\\\server\\share"},
      {"C:\\", "C:\\"},
      {"c:/", "c:/"},
      {"\\", "\\"},
      {"/", "/"},
      {"\\\\", "\\\\"},
      {"C:\\ws\\\\", "C:\\ws\\\\"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_BYTES(c.without, withoutTrailingSeparator(c.folder)) << hexBytes(c.folder);
}

TEST(PathSeparators, OnlyBytesThatStartACharacter) {
  const struct {
    std::string path;
    bool endsWithSeparator;
    char used;
  } cases[] = {
      {"C:\\ws\\", true, '\\'},
      {"C:\\ws\\" + kHyou, false, '\\'},
      {"C:\\ws\\" + kHyou + "\\", true, '\\'},
      {"/home/" + kHyou, false, '/'},
      {"C:\\ws/a", false, '/'},
      {kHyou, false, '\\'},  // no separator at all: a backslash
      {"", false, '\\'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.endsWithSeparator, endsWithSeparator(c.path)) << hexBytes(c.path);
    EXPECT_EQ(c.used, separatorUsedBy(c.path)) << hexBytes(c.path);
  }
  EXPECT_FALSE(isSeparatorAt("C:\\" + kHyou, 4));
  EXPECT_TRUE(isSeparatorAt("C:\\" + kHyou, 2));
}

TEST(CharacterCount, ADoubleByteCharacterCountsOnce) {
  const struct {
    std::string text;
    std::size_t count;
  } cases[] = {
      {"", 0}, {"C:\\ws", 5}, {kHyou, 1}, {"C:\\" + kHyou + kPo + "\\a", 7},
      {kHyou + kHyou + kHyou, 3}, {"ab\x95", 3},  // a lead byte without its second byte
  };
  for (const auto& c : cases) EXPECT_EQ(c.count, characterCount(c.text)) << hexBytes(c.text);
}

TEST(WorkspacePathOfAnswer, OnePairOfQuotesAroundTheAnswerAndNoBlanksAtItsEnd) {
  const struct {
    std::string answer, path;
  } cases[] = {
      {"\"C:\\My Projects\\ws01.hws\"", "C:\\My Projects\\ws01.hws"},
      {"C:\\ws01.hws", "C:\\ws01.hws"},
      {"\"\"", ""},
      {"\"", "\""},
      {"\"C:\\ws01.hws", "\"C:\\ws01.hws"},
      {"\"C:\\ws01.hws\" ", "C:\\ws01.hws"},  // as a dropped file may come
      {" \"C:\\ws01.hws\"\t", "C:\\ws01.hws"},
      {"\"\"a\"\"", "\"a\""},  // only one pair
      // Windows opens C:\ws01.hws for each of these.
      {"C:\\ws01.hws ", "C:\\ws01.hws"},
      {"C:\\ws01.hws \t ", "C:\\ws01.hws"},
      {"\"C:\\ws01.hws \"", "C:\\ws01.hws"},
      {" C:\\ws01.hws ", " C:\\ws01.hws"},  // a blank in front is part of the path
      {"C:\\" + kHyou + ".hws\t", "C:\\" + kHyou + ".hws"},
      {"C:\\" + kHyou + " ", "C:\\" + kHyou},
      {" \t ", ""},
      {std::string("C:\\ws01.hws\0x.hws", 17), "C:\\ws01.hws"},
  };
  for (const auto& c : cases)
    EXPECT_BYTES(c.path, workspacePathOfAnswer(c.answer)) << hexBytes(c.answer);
}

TEST(SameAsWindows, LetterCaseAndSeparatorsButNotSecondBytes) {
  const struct {
    std::string a, b;
    bool sameName, samePath;
  } cases[] = {
      {"motor", "MOTOR", true, true},
      {"Motor1", "motor1", true, true},
      {"motor", "motors", false, false},
      {"C:\\ws\\motor", "c:/WS/motor", false, true},
      {kA + "bc", kA + "BC", true, true},
      {kA + "bc", kDi + "bc", false, false},  // 0x41 and 0x61 are second bytes here
      {kHyou + "a", kHyou + "A", true, true},
      {kHyou, "\x95/", false, false},  // the 0x5C of "hyou" is no separator
      {"", "", true, true},
      // Letters beyond ASCII, as the system folds them: full-width abc and
      // ABC, Greek alpha beta and ALPHA BETA, Cyrillic a be and A BE.
      {"\x82\x81\x82\x82\x82\x83", "\x82\x60\x82\x61\x82\x62", true, true},
      {"\x83\xbf\x83\xc0", "\x83\x9f\x83\xa0", true, true},
      {"\x84\x70\x84\x71", "\x84\x40\x84\x41", true, true},
      {"C:\\ws\\\x83\xbf", "c:/WS/\x83\x9f", false, true},
      {"\x82\x81", "a", false, false},  // full width is not ASCII
      {"\x82\x81\x82\x82", "\x82\x60\x82\x60", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.sameName, sameNameAsWindows(c.a, c.b)) << hexBytes(c.a) << " / " << hexBytes(c.b);
    EXPECT_EQ(c.samePath, samePathAsWindows(c.a, c.b)) << hexBytes(c.a) << " / " << hexBytes(c.b);
  }
}

TEST(WindowsCanHoldName, TheCharactersEndingsAndDeviceNamesWindowsRefuses) {
  const struct {
    std::string name;
    bool held;
  } cases[] = {
      {"drive", true},
      {" drive", true},
      {"drive.v2", true},
      {"a b&c^d!e%f;g,h=i[j]k", true},
      {"\x8b\x40\x94\x5c", true},  // "kinou", ending in 0x5C
      {kPo + "\x81\x5b\x83\x67", true},  // "po-to": a 0x7C second byte
      {"CONSOLE", true},
      {"COM10", true},
      {"LPT0", true},
      {"x.con", true},
      {"sub\\dir", false},
      {"..\\evil", false},
      {"a/b", false},
      {"a:b", false},
      {"a*b", false},
      {"a?b", false},
      {"a<b", false},
      {"a>b", false},
      {"a|b", false},
      {"a\"b", false},
      {"a\x01" "b", false},
      {"drive ", false},
      {"drive.", false},
      {"...", false},
      {kHyou + ".", false},
      {"CON", false},
      {"con", false},
      {"Aux", false},
      {"nul.txt", false},
      {"PRN.tar.gz", false},
      {"COM1", false},
      {"com9.x", false},
      {"LPT1", false},
      {"lpt9", false},
      // The part before the first dot, blanks at its end dropped, as
      // Windows reads a device name.
      {"nul .txt", false},
      {"con .h", false},
      {"com1 .c", false},
      {"AUX   .tar.gz", false},
      {"nul x.txt", true},
      {"com1x .c", true},
      {"ab\x95", false},  // ends inside a double-byte character
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.held, windowsCanHoldName(c.name)) << hexBytes(c.name);
}

TEST(EndsInExtension, TheLastBytesInAnyLetterCase) {
  const struct {
    std::string path;
    bool ends;
  } cases[] = {
      {"C:\\ws01\\ws01.hws", true},
      {"C:\\ws01\\WS01.HWS", true},  // a FAT copy of old media
      {"ws01.Hws", true},
      {"C:\\WORK~1\\WORK~1.HWS", true},  // an 8.3 name
      {"C:\\" + kHyou + "\\" + kHyou + ".hws", true},
      {".hws", true},
      {"ws01.hws.bak", false},
      {"notes.hws.txt", false},
      {"C:\\ws.hws\\a.txt", false},
      {"C:\\ws.hws\\", false},
      {"ws01.hw", false},
      {"ws01hws", false},
      {"hws", false},
      {"", false},
      {"ws01.\x82\x88\x82\x97\x82\x93", false},  // hws in full width
  };
  for (const auto& c : cases) EXPECT_EQ(c.ends, endsInExtension(c.path, ".hws")) << c.path;
}

}  // namespace
}  // namespace hwsdup
