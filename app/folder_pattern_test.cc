#include "app/folder_pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace hwsdup {
namespace {

// Each byte of the folder counts, wherever it stands among the words the
// comparison takes at once: another letter case matches, another byte does
// not, nor does a character that only looks like a capital (full-width,
// double-byte).
TEST(FolderPatternTest, EveryByteCountsInAnyLetterCase) {
  const std::string folders[] = {"D:\\ws\\m", "D:\\Projects\\ws01\\motor",
                                 "C:\\Users\\yamada\\Documents\\ws\\motor_control"};
  for (const std::string& folder : folders) {
    const FolderPattern pattern(folder);
    const std::string text = "\"" + folder + "\\a.c\"";
    EXPECT_TRUE(pattern.matchesAt(text, 1)) << folder;
    EXPECT_EQ(1u, pattern.find(text, 0)) << folder;
    for (std::size_t at = 0; at < folder.size(); ++at) {
      SCOPED_TRACE(folder + " at " + std::to_string(at));
      std::string changed = text;
      changed[1 + at] = '#';
      EXPECT_FALSE(pattern.matchesAt(changed, 1));
      const char c = folder[at];
      if (c >= 'a' && c <= 'z') {
        changed[1 + at] = static_cast<char>(c - 'a' + 'A');
        EXPECT_TRUE(pattern.matchesAt(changed, 1));
        changed[1 + at] = static_cast<char>(0x82);  // a lead byte there
        EXPECT_FALSE(pattern.matchesAt(changed, 1));
      }
    }
  }
}

}  // namespace
}  // namespace hwsdup
