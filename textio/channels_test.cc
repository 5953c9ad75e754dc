#include "textio/channels.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

class ChannelsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (std::int32_t c = kFirstChannel; c <= kLastChannel; ++c) closeChannel(c);
  }
  ScratchFolder folder;
};

struct ModeCase {
  std::int32_t mode;
  bool fileExists;
  bool opens;
  const char* bytesAfter;  // nullptr: no file afterwards
};

TEST_F(ChannelsTest, OpenModesOnExistingAndMissingFiles) {
  const ModeCase cases[] = {
      {kReadWrite, true, true, "XYZdefgh"},
      {kReadWrite, false, true, "XYZ"},
      {kRead, true, true, "abcdefgh"},
      {kRead, false, false, nullptr},
      {kCreateWrite, true, true, "XYZ"},
      {kCreateWrite, false, true, "XYZ"},
      {kAppend, true, true, "abcdefghXYZ"},
      {kAppend, false, true, "XYZ"},
      {7, true, false, "abcdefgh"},
      {-1, false, false, nullptr},
  };
  for (const ModeCase& c : cases) {
    const std::string name = "mode" + std::to_string(c.mode) + (c.fileExists ? "e" : "m");
    if (c.fileExists) folder.write(name, "abcdefgh");
    EXPECT_EQ(c.opens, openChannel(folder.file(name), c.mode, 1)) << name;
    EXPECT_EQ(c.opens && c.mode != kRead, writeChannel(1, "XYZ")) << name;
    closeChannel(1);
    if (c.bytesAfter)
      EXPECT_BYTES(c.bytesAfter, folder.read(name)) << name;
    else
      EXPECT_FALSE(folder.exists(name)) << name;
  }
}

TEST_F(ChannelsTest, CreateWriteLeavesExactlyTheBytesWritten) {
  folder.write("f", "old content that is longer");
  ASSERT_TRUE(openChannel(folder.file("f"), kCreateWrite, 2));
  writeChannel(2, "abc\r\n");
  writeChannel(2, "def");
  closeChannel(2);
  EXPECT_BYTES("abc\r\ndef", folder.read("f"));
}

TEST_F(ChannelsTest, AFailedOpenActsAsAnEmptyUnwritableFile) {
  EXPECT_FALSE(openChannel(folder.file("missing"), kRead, 3));
  EXPECT_EQ(-1, atEndOfChannel(3));
  unsigned char byte;
  EXPECT_EQ(ByteRead::Failed, readChannelByte(3, &byte));
  EXPECT_FALSE(writeChannel(3, "x"));
  closeChannel(3);
  closeChannel(3);
  EXPECT_EQ(-1, atEndOfChannel(3));
}

TEST_F(ChannelsTest, AFolderCannotBeOpened) {
  folder.makeFolder("sub");
  EXPECT_FALSE(openChannel(folder.file("sub"), kRead, 1));
  EXPECT_FALSE(openChannel(folder.file("sub"), kCreateWrite, 2));
}

TEST_F(ChannelsTest, ChannelNumbersOutsideTheTableAreRejected) {
  folder.write("f", "abc");
  for (std::int32_t channel : {0, -1, 257, 100000}) {
    EXPECT_FALSE(openChannel(folder.file("f"), kRead, channel));
    EXPECT_EQ(-1, atEndOfChannel(channel));
    EXPECT_FALSE(writeChannel(channel, "x"));
    closeChannel(channel);
  }
  EXPECT_TRUE(openChannel(folder.file("f"), kRead, 256));
}

TEST_F(ChannelsTest, AtEndFollowsTheBytesConsumed) {
  folder.write("three", "abc");
  folder.write("empty", "");
  ASSERT_TRUE(openChannel(folder.file("empty"), kRead, 1));
  EXPECT_EQ(-1, atEndOfChannel(1));
  ASSERT_TRUE(openChannel(folder.file("three"), kRead, 2));
  unsigned char byte = 0;
  for (char expected : std::string("abc")) {
    EXPECT_EQ(0, atEndOfChannel(2));
    EXPECT_EQ(0, atEndOfChannel(2));  // asking does not move
    ASSERT_EQ(ByteRead::Byte, readChannelByte(2, &byte));
    EXPECT_EQ(expected, static_cast<char>(byte));
  }
  EXPECT_EQ(-1, atEndOfChannel(2));
  stepBackChannel(2);
  EXPECT_EQ(0, atEndOfChannel(2));
  EXPECT_EQ(ByteRead::Byte, readChannelByte(2, &byte));
  EXPECT_EQ(ByteRead::End, readChannelByte(2, &byte));
}

TEST_F(ChannelsTest, ReadWriteChannelWritesWhereTheReaderStands) {
  folder.write("f", "abcdef");
  ASSERT_TRUE(openChannel(folder.file("f"), kReadWrite, 1));
  unsigned char byte;
  readChannelByte(1, &byte);
  readChannelByte(1, &byte);
  EXPECT_EQ(0, atEndOfChannel(1));
  writeChannel(1, "XY");
  EXPECT_EQ(0, atEndOfChannel(1));
  ASSERT_EQ(ByteRead::Byte, readChannelByte(1, &byte));
  EXPECT_EQ('e', byte);
  closeChannel(1);
  EXPECT_BYTES("abXYef", folder.read("f"));
}

// A file held to read may be read by others too, but not changed; a file
// held to write is nobody else's.
TEST_F(ChannelsTest, AHeldFileCannotBeChangedByAnotherOpen) {
  folder.write("held", "keep these bytes");
  ASSERT_TRUE(openChannel(folder.file("held"), kRead, 1));
  for (std::int32_t mode : {kCreateWrite, kReadWrite, kAppend}) {
    EXPECT_FALSE(openChannel(folder.file("held"), mode, 2)) << mode;
    closeChannel(2);
  }
  EXPECT_TRUE(openChannel(folder.file("held"), kRead, 2));
  closeChannel(2);
  EXPECT_TRUE(sys().copyFile(folder.file("held").c_str(), folder.file("copy").c_str(), false));
  EXPECT_FALSE(sys().copyFile(folder.file("other").c_str(), folder.file("held").c_str(), false));
  EXPECT_FALSE(sys().deleteFile(folder.file("held").c_str()));
  EXPECT_FALSE(sys().moveFileReplace(folder.file("copy").c_str(), folder.file("held").c_str()));
  closeChannel(1);
  EXPECT_BYTES("keep these bytes", folder.read("held"));

  ASSERT_TRUE(openChannel(folder.file("held"), kReadWrite, 1));
  for (std::int32_t mode : {kRead, kCreateWrite, kReadWrite, kAppend}) {
    EXPECT_FALSE(openChannel(folder.file("held"), mode, 2)) << mode;
    closeChannel(2);
  }
  EXPECT_FALSE(sys().copyFile(folder.file("held").c_str(), folder.file("copy2").c_str(), false));
  closeChannel(1);
  // Released on close.
  EXPECT_TRUE(openChannel(folder.file("held"), kCreateWrite, 2));
  closeChannel(2);
}

TEST_F(ChannelsTest, ReopeningTheSameChannelNumberFailsWhileItHoldsTheFile) {
  folder.write("held", "bytes");
  ASSERT_TRUE(openChannel(folder.file("held"), kRead, 1));
  EXPECT_FALSE(openChannel(folder.file("held"), kCreateWrite, 1));
  closeChannel(1);
  // The first handle is still open, so the file is not read back here; it
  // was not emptied.
  EXPECT_EQ(5u, std::filesystem::file_size(std::filesystem::path(folder.file("held"))));
}

}  // namespace
}  // namespace hwsdup
