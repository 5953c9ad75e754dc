// The folding that name comparisons rest on, through the live backend: the
// same table holds on Windows (CharUpperBuffW) and natively. The tool reads
// it through the code page table, which must fold as the backend does.
#include <gtest/gtest.h>

#include <string>

#include "platform/code_page.h"
#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

std::string folded(std::string text) {
  nativeSystemCalls().foldCase(&text[0], text.size());
  return text;
}

TEST(FoldCase, UpperCasesEachLetterAndKeepsEveryOtherCharacter) {
  struct Case {
    std::string text, expected;
  } const cases[] = {
      {"motor_Lib-2.hwp", "MOTOR_LIB-2.HWP"},
      // Full-width a, z (0x82 0x81, 0x82 0x9A) and their capitals.
      {"\x82\x81\x82\x9a\x82\x60", "\x82\x60\x82\x79\x82\x60"},
      // Greek alpha and omega; Cyrillic a, the letter before the gap at
      // 0x847F, the one after it, and ya.
      {"\x83\xbf\x83\xd6", "\x83\x9f\x83\xb6"},
      {"\x84\x70\x84\x7e\x84\x80\x84\x91", "\x84\x40\x84\x4e\x84\x4f\x84\x60"},
      // A trail byte in the letter range is no letter: "hyou" (0x95 0x5C),
      // "so" (0x83 0x5C), full-width digit 1 (0x82 0x50) stay.
      {"\x95\x5c\x83\x5c\x82\x50", "\x95\x5c\x83\x5c\x82\x50"},
      // A trail byte that looks like an ASCII letter ("a" of 0x82 0x61,
      // itself full-width capital B) is not folded.
      {"\x82\x61" "a", "\x82\x61" "A"},
      // Half-width katakana, and a lead byte with nothing after it.
      {"\xb1\xb2z\x95", "\xb1\xb2Z\x95"},
  };
  for (const Case& c : cases) {
    EXPECT_BYTES(c.expected, folded(c.text));
    std::string byTable = c.text;
    codePage().fold(&byTable[0], byTable.size());
    EXPECT_BYTES(c.expected, byTable);
  }
}

// Every double-byte character and every single byte, one after the other,
// and a lead byte at the end: the table folds them all as the backend does.
TEST(FoldCase, TheCodePageTableFoldsAsTheBackend) {
  std::string text;
  for (int lead = 0; lead < 256; ++lead) {
    if (nativeSystemCalls().isLeadByte(static_cast<unsigned char>(lead))) {
      for (int second = 0; second < 256; ++second) {
        text += static_cast<char>(lead);
        text += static_cast<char>(second);
      }
    } else {
      text += static_cast<char>(lead);
    }
  }
  text += '\x95';
  std::string byTable = text;
  codePage().fold(&byTable[0], byTable.size());
  EXPECT_TRUE(folded(text) == byTable);
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(nativeSystemCalls().isLeadByte(static_cast<unsigned char>(byte)),
              codePage().isLeadByte(static_cast<unsigned char>(byte)));
}

}  // namespace
}  // namespace hwsdup
