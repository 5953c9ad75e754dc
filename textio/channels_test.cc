/*
 * Drives the channel functions against real files in a scratch folder and checks both what the
 * calls return and which bytes end up on disk. The channels live in one process-wide table, so a
 * channel left open would carry over into the next test; the fixture empties the table after each
 * one. Written bytes may sit in the channel until it is closed, so a test closes the channel
 * before it reads its file back. Sizes are chosen around kChannelBufferBytes, where reads refill
 * and writes flush.
 */
#include "textio/channels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::FaultPlan;
using testing_support::injectFault;
using testing_support::ScratchFolder;

class ChannelsTest : public ::testing::Test {
 protected:
  // The native calls come back first, so that the closes below reach the real system even after a
  // test that injected a fault. The folder member is destroyed only after this, when the table is
  // already empty. Closing a slot that was never opened does nothing.
  void TearDown() override {
    sys() = nativeSystemCalls();
    for (std::int32_t c = kFirstChannel; c <= kLastChannel; ++c) closeChannel(c);
  }
  // Bytes in a pattern that shows where each lies.
  static std::string numbered(std::size_t size) {
    // Counts upwards and cuts the overshoot: numbered(5) is "0 1 2". The text holds no LF, so a
    // line built from it ends only where a test adds one.
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ' ';
    text.resize(size);
    return text;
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
  // Modes outside the enum leave the access at 0, so createFile is not called: an existing file
  // keeps its bytes and a missing one is not created.
  const ModeCase cases[] = {
      {kRead, true, true, "abcdefgh"},
      {kRead, false, false, nullptr},
      {kCreateWrite, true, true, "XYZ"},
      {kCreateWrite, false, true, "XYZ"},
      {kCreateExclusive, true, false, "abcdefgh"},
      {kCreateExclusive, false, true, "XYZ"},
      {0, true, false, "abcdefgh"},
      {3, false, false, nullptr},
      {7, true, false, "abcdefgh"},
      {-1, false, false, nullptr},
  };
  for (const ModeCase& c : cases) {
    // Each row gets its own file name, such as "mode4e" or "mode4m", so no row finds a file that
    // another one made.
    const std::string name = "mode" + std::to_string(c.mode) + (c.fileExists ? "e" : "m");
    if (c.fileExists) folder.write(name, "abcdefgh");
    EXPECT_EQ(c.opens, openChannel(folder.file(name), c.mode, 1)) << name;
    EXPECT_EQ(c.opens && c.mode != kRead, writeChannel(1, "XYZ")) << name;
    // "XYZ" is only held back until here; the close hands it to the system.
    closeChannel(1);
    if (c.bytesAfter)
      EXPECT_BYTES(c.bytesAfter, folder.read(name)) << name;
    else
      EXPECT_FALSE(folder.exists(name)) << name;
  }
}

TEST_F(ChannelsTest, CreateWriteLeavesExactlyTheBytesWritten) {
  // Longer than the 8 bytes written below, so a file that was not emptied would show its old tail.
  folder.write("f", "old content that is longer");
  ASSERT_TRUE(openChannel(folder.file("f"), kCreateWrite, 2));
  writeChannel(2, "abc\r\n");
  writeChannel(2, "def");
  closeChannel(2);
  EXPECT_BYTES("abc\r\ndef", folder.read("f"));
}

TEST_F(ChannelsTest, AFailedOpenActsAsAnEmptyUnwritableFile) {
  // The slot is now occupied but has no valid handle, which makes the calls below answer without
  // touching the system.
  EXPECT_FALSE(openChannel(folder.file("missing"), kRead, 3));
  EXPECT_EQ(-1, atEndOfChannel(3));
  ByteString text = "kept";
  EXPECT_EQ(ByteRead::Failed, readChannelThrough(3, '\n', &text));
  EXPECT_EQ("kept", text);
  EXPECT_FALSE(writeChannel(3, "x"));
  closeChannel(3);
  // The first close emptied the slot, so this one finds nothing to do.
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
  // The highest valid number, which uses the last entry of the table.
  EXPECT_TRUE(openChannel(folder.file("f"), kRead, 256));
}

TEST_F(ChannelsTest, AtEndFollowsTheBytesRead) {
  folder.write("three", "a\nb\nc");
  folder.write("empty", "");
  ASSERT_TRUE(openChannel(folder.file("empty"), kRead, 1));
  EXPECT_EQ(-1, atEndOfChannel(1));
  ByteString text;
  EXPECT_EQ(ByteRead::End, readChannelThrough(1, '\n', &text));
  ASSERT_TRUE(openChannel(folder.file("three"), kRead, 2));
  // The first read takes all 5 bytes of the file at once, so the end is judged by the system
  // position less the unread bytes: after "a\n" that is 5 - 3 = 2, still before the end.
  for (const char* line : {"a\n", "b\n"}) {
    EXPECT_EQ(0, atEndOfChannel(2));
    text.clear();
    EXPECT_EQ(ByteRead::Byte, readChannelThrough(2, '\n', &text));
    EXPECT_EQ(line, text);
  }
  EXPECT_EQ(0, atEndOfChannel(2));
  text.clear();
  EXPECT_EQ(ByteRead::End, readChannelThrough(2, '\n', &text));
  EXPECT_EQ("c", text);
  EXPECT_EQ(-1, atEndOfChannel(2));
}

// Lines of every length up to several read-aheads, read one after the
// other: each is the file's bytes from where the last one ended.
TEST_F(ChannelsTest, LinesGoThroughAFileLongerThanTheReadAhead) {
  std::string content;
  std::vector<std::string> lines;
  // The sizes run 1, 8, 57, 400, 2801, 19608, 37254 and so on, never above 100003. The content
  // passes three read-aheads, so the buffer is refilled several times on the way.
  for (std::size_t size = 1; content.size() < 3 * kChannelBufferBytes; size = size * 7 % 100003 + 1) {
    lines.push_back(numbered(size) + "\n");
    content += lines.back();
  }
  folder.write("long", content);
  ASSERT_TRUE(openChannel(folder.file("long"), kRead, 1));
  for (const std::string& line : lines) {
    ByteString text;
    ASSERT_EQ(ByteRead::Byte, readChannelThrough(1, '\n', &text));
    ASSERT_TRUE(line == text) << line.size() << " " << text.size();
  }
  EXPECT_EQ(-1, atEndOfChannel(1));
}

TEST_F(ChannelsTest, ReadThroughADelimiterAppendsUpToIt) {
  // A line longer than the read-ahead, an empty one, and a rest without LF.
  const std::string longLine = numbered(kChannelBufferBytes + 999) + "\n";
  folder.write("f", longLine + "\n" + "rest");
  ASSERT_TRUE(openChannel(folder.file("f"), kRead, 1));
  // The ">" shows that the line is appended to the text and does not replace it.
  ByteString text = ">";
  EXPECT_EQ(ByteRead::Byte, readChannelThrough(1, '\n', &text));
  EXPECT_TRUE(">" + longLine == text) << text.size();
  text.clear();
  EXPECT_EQ(ByteRead::Byte, readChannelThrough(1, '\n', &text));
  EXPECT_EQ("\n", text);
  EXPECT_EQ(0, atEndOfChannel(1));
  // The text is not cleared after the empty line, hence "\nrest" below.
  EXPECT_EQ(ByteRead::End, readChannelThrough(1, '\n', &text));
  EXPECT_EQ("\nrest", text);
  EXPECT_EQ(-1, atEndOfChannel(1));
  EXPECT_EQ(ByteRead::End, readChannelThrough(1, '\n', &text));
  EXPECT_EQ("\nrest", text);
}

TEST_F(ChannelsTest, AFailedReadIsReportedAndSkipsNothing) {
  const std::string content = numbered(kChannelBufferBytes + 10);
  folder.write("f", content);
  ASSERT_TRUE(openChannel(folder.file("f"), kRead, 1));
  // The first read fills the whole buffer without finding an LF; the second, for the 10 bytes
  // left, is the one that fails.
  const auto fault = injectFault(FaultPlan{2, "readFile"});
  ByteString text;
  EXPECT_EQ(ByteRead::Failed, readChannelThrough(1, '\n', &text));
  EXPECT_TRUE(content.substr(0, kChannelBufferBytes) == text);
  // The failed read took nothing: the channel is not at its end, and the
  // next read goes on where the last one that worked stopped.
  EXPECT_EQ(0, atEndOfChannel(1));
  text.clear();
  // A failed read does not advance the position, so this one gets the last 10 bytes and then meets
  // the end.
  EXPECT_EQ(ByteRead::End, readChannelThrough(1, '\n', &text));
  EXPECT_EQ(content.substr(kChannelBufferBytes), text);
}

TEST_F(ChannelsTest, WritesOfAnySizeKeepTheirOrder) {
  // Small writes held back, one longer than the write-behind, and small
  // ones again, across several flushes.
  std::string expected;
  ASSERT_TRUE(openChannel(folder.file("f"), kCreateWrite, 1));
  // The first two are held back (30 bytes). The third would exceed the buffer, so those 30 are
  // flushed and it is held instead. The fourth flushes it and goes straight through, as does the
  // sixth, which is exactly one buffer long. The last two reach the file at the close.
  for (std::size_t size : {std::size_t{10}, std::size_t{20}, kChannelBufferBytes - 5,
                           2 * kChannelBufferBytes + 3, std::size_t{1}, kChannelBufferBytes,
                           std::size_t{8}, std::size_t{7}}) {
    std::string text = numbered(size);
    // Every numbered text starts alike, so the first byte is marked by its offset: A at 0, K at
    // 10, E at 30. Swapped writes then show.
    text[0] = static_cast<char>('A' + expected.size() % 26);
    expected += text;
    ASSERT_TRUE(writeChannel(1, text));
  }
  ASSERT_TRUE(closeChannel(1));
  EXPECT_TRUE(expected == folder.read("f"));
}

// A file held to read may be read by others too, but not changed; a file
// held to write is nobody else's.
TEST_F(ChannelsTest, AHeldFileCannotBeChangedByAnotherOpen) {
  folder.write("held", "keep these bytes");
  ASSERT_TRUE(openChannel(folder.file("held"), kRead, 1));
  for (std::int32_t mode : {kCreateWrite, kCreateExclusive}) {
    EXPECT_FALSE(openChannel(folder.file("held"), mode, 2)) << mode;
    // A failed open still occupies its slot; this empties it for the next one.
    closeChannel(2);
  }
  EXPECT_TRUE(openChannel(folder.file("held"), kRead, 2));
  closeChannel(2);
  EXPECT_TRUE(sys().copyFile(folder.file("held").c_str(), folder.file("copy").c_str(), false));
  EXPECT_FALSE(sys().copyFile(folder.file("other").c_str(), folder.file("held").c_str(), false));
  EXPECT_FALSE(sys().deleteFile(folder.file("held").c_str()));
  // The source exists, made by the copy above, so it is the held target that refuses the move.
  EXPECT_FALSE(sys().moveFileReplace(folder.file("copy").c_str(), folder.file("held").c_str(),
                                     kMoveReplaceExisting | kMoveWriteThrough));
  closeChannel(1);
  EXPECT_BYTES("keep these bytes", folder.read("held"));

  ASSERT_TRUE(openChannel(folder.file("held"), kCreateWrite, 1));
  for (std::int32_t mode : {kRead, kCreateWrite}) {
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
  // The slot is reset before the new open, without closing the earlier handle, which therefore
  // still holds the file and blocks this one.
  EXPECT_FALSE(openChannel(folder.file("held"), kCreateWrite, 1));
  closeChannel(1);
  // The first handle is still open, so the file is not read back here; it
  // was not emptied.
  EXPECT_EQ(5u, std::filesystem::file_size(std::filesystem::path(folder.file("held"))));
}

}  // namespace
}  // namespace hwsdup
