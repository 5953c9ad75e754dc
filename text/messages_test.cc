#include "text/messages.h"

#include <gtest/gtest.h>

namespace hwsdup {
namespace {

// The byte counts of the dialogue's texts as the tool has always printed
// them; the readable forms are checked by tests/check_messages.py.
TEST(Messages, DialogueTextsHaveTheirShiftJisLengths) {
  const struct {
    const ByteString& text;
    std::size_t bytes;
  } cases[] = {
      {kTitle, 38},           {kAskWorkspace, 45},    {kRefuseWorkspace, 40},
      {kAskSourceNumber, 48}, {kRefuseNumber, 38},    {kAskNewName, 42},
      {kRefuseShortName, 37}, {kCopyJoin, 2},         {kCopySuffix, 8},
      {kHeaderCopy, 14},      {kHeaderProjectFile, 17}, {kHeaderWorkspace, 17},
      {kFinished, 8},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, c.text.size()) << c.text;
}

TEST(Messages, FinishedIsShoriKanryo) {
  // The final line, "shori kanryou".
  EXPECT_EQ(ByteString("\x8f\x88\x97\x9d\x8a\xae\x97\xb9"), kFinished);
}

}  // namespace
}  // namespace hwsdup
