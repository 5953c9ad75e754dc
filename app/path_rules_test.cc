#include "app/path_rules.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

// The kanji "hyou" (0x95 0x5C): its second byte is a backslash.
const std::string kHyou = "\x95\x5c";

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

}  // namespace
}  // namespace hwsdup
