/*
 * Runs the numbered channels against real files in a scratch folder, mostly opening a file,
 * reading or writing through the channel and then comparing the bytes with the file. Reads go in
 * two steps, a peek that shows the read-ahead and a take that moves on, and the tests check that
 * the position follows the takes alone. Writes may be held back, so file contents are compared
 * after the channel is closed. The channel slots and the system calls behind sys() outlive a
 * single test, so the fixture resets both after each one.
 */
#include "textio/channels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  // Runs before the folder member is destroyed, so no channel still holds a file in it by then.
  void TearDown() override {
    // The native calls come back first: a fault still planned by a test must not hit the closes
    // that follow.
    sys() = nativeSystemCalls();
    // A test may leave a channel open after a failed ASSERT, so the whole table is closed; empty
    // slots are left alone.
    for (std::int32_t c = kFirstChannel; c <= kLastChannel; ++c) closeChannel(c);
  }
  // The unread bytes the channel shows, without taking them.
  static std::string peeked(std::int32_t channel, ByteRead expected = ByteRead::Byte) {
    const unsigned char* bytes = nullptr;
    std::size_t count = 0;
    EXPECT_EQ(expected, peekChannel(channel, &bytes, &count));
    // With no bytes the pointer may still be null, so the empty string is made without it.
    return count ? std::string(reinterpret_cast<const char*>(bytes), count) : std::string();
  }
  // Bytes in a pattern that shows where each lies.
  static std::string numbered(std::size_t size) {
    std::string text;
    // Appends whole numbers until the size is reached, then cuts the last one: numbered(5) builds
    // "0 1 2 " and gives "0 1 2".
    for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ' ';
    text.resize(size);
    return text;
  }
  ScratchFolder folder;
};

// One row: whether the file holds "abcdefgh" beforehand, whether the open must succeed, and the
// bytes left after writing "XYZ" and closing.
struct ModeCase {
  std::int32_t mode;
  bool fileExists;
  bool opens;
  const char* bytesAfter;  // nullptr: no file afterwards
};

TEST_F(ChannelsTest, OpenModesOnExistingAndMissingFiles) {
  // kReadWrite starts at position 0, so "XYZ" covers the first three of eight bytes and "defgh"
  // stays. The modes 7 and -1 are outside the enum: they neither change an existing file nor
  // create a missing one.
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
    // Each row gets its own file, "mode0e" for an existing one and "mode0m" for a missing one, so
    // no row sees what another left.
    const std::string name = "mode" + std::to_string(c.mode) + (c.fileExists ? "e" : "m");
    if (c.fileExists) folder.write(name, "abcdefgh");
    EXPECT_EQ(c.opens, openChannel(folder.file(name), c.mode, 1)) << name;
    // The write is tried after a failed open too; it may succeed only on a channel that is open
    // and not read-only.
    EXPECT_EQ(c.opens && c.mode != kRead, writeChannel(1, "XYZ")) << name;
    closeChannel(1);
    if (c.bytesAfter)
      EXPECT_BYTES(c.bytesAfter, folder.read(name)) << name;
    else
      EXPECT_FALSE(folder.exists(name)) << name;
  }
}

// The old content has 26 bytes and the new has 8, so a file that was not emptied would show an old
// tail. CR LF must come through unchanged.
TEST_F(ChannelsTest, CreateWriteLeavesExactlyTheBytesWritten) {
  folder.write("f", "old content that is longer");
  ASSERT_TRUE(openChannel(folder.file("f"), kCreateWrite, 2));
  writeChannel(2, "abc\r\n");
  writeChannel(2, "def");
  closeChannel(2);
  EXPECT_BYTES("abc\r\ndef", folder.read("f"));
}

// The end test gives -1, as for an empty file, but a peek gives Failed and not End, so a reader
// can tell the two apart. The second close meets an empty slot.
TEST_F(ChannelsTest, AFailedOpenActsAsAnEmptyUnwritableFile) {
  EXPECT_FALSE(openChannel(folder.file("missing"), kRead, 3));
  EXPECT_EQ(-1, atEndOfChannel(3));
  EXPECT_EQ("", peeked(3, ByteRead::Failed));
  ByteString text = "kept";
  EXPECT_EQ(ByteRead::Failed, readChannelThrough(3, '\n', &text));
  EXPECT_EQ("kept", text);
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

// 0 and 257 lie just outside the table and 256 is its last slot, so an off-by-one in either bound
// shows here.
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

// An empty file is at its end before anything was read; "abc" reaches it only when the third byte
// is taken, not when it is first seen.
TEST_F(ChannelsTest, AtEndFollowsTheBytesTaken) {
  folder.write("three", "abc");
  folder.write("empty", "");
  ASSERT_TRUE(openChannel(folder.file("empty"), kRead, 1));
  EXPECT_EQ(-1, atEndOfChannel(1));
  EXPECT_EQ("", peeked(1, ByteRead::End));
  ASSERT_TRUE(openChannel(folder.file("three"), kRead, 2));
  for (const char* rest : {"abc", "bc", "c"}) {
    EXPECT_EQ(0, atEndOfChannel(2));
    EXPECT_EQ(rest, peeked(2));
    EXPECT_EQ(rest, peeked(2));  // looking takes nothing
    EXPECT_EQ(0, atEndOfChannel(2));
    takeFromChannel(2, 1);
  }
  EXPECT_EQ(-1, atEndOfChannel(2));
  EXPECT_EQ("", peeked(2, ByteRead::End));
}

TEST_F(ChannelsTest, PeekingAndTakingGoThroughAFileLongerThanTheReadAhead) {
  const std::string content = numbered(3 * kChannelBufferBytes + 12345);
  folder.write("long", content);
  ASSERT_TRUE(openChannel(folder.file("long"), kRead, 1));
  std::string seen;
  // The steps run 1, 8, 57, 400, 2801, 19608, 37254 and stay between 1 and 100003, less than the
  // read-ahead of 262144 bytes. The takes therefore stop at uneven places inside it.
  for (std::size_t step = 1; atEndOfChannel(1) == 0; step = step * 7 % 100003 + 1) {
    std::string view = peeked(1);
    ASSERT_FALSE(view.empty());
    ASSERT_LE(view.size(), kChannelBufferBytes);
    // The view is the file from where the taking stands.
    ASSERT_EQ(content.substr(seen.size(), view.size()), view);
    // Near the end of the read-ahead the view can be shorter than the step, and no more than was
    // shown may be taken.
    std::size_t take = std::min(step, view.size());
    seen += view.substr(0, take);
    takeFromChannel(1, take);
  }
  EXPECT_EQ(content.size(), seen.size());
  EXPECT_TRUE(content == seen);
  EXPECT_EQ("", peeked(1, ByteRead::End));
}

TEST_F(ChannelsTest, ReadThroughADelimiterAppendsUpToIt) {
  // A line longer than the read-ahead, an empty one, and a rest without LF.
  const std::string longLine = numbered(kChannelBufferBytes + 999) + "\n";
  folder.write("f", longLine + "\n" + "rest");
  ASSERT_TRUE(openChannel(folder.file("f"), kRead, 1));
  // The ">" must survive, which shows that the call appends and does not replace.
  ByteString text = ">";
  EXPECT_EQ(ByteRead::Byte, readChannelThrough(1, '\n', &text));
  EXPECT_TRUE(">" + longLine == text) << text.size();
  text.clear();
  EXPECT_EQ(ByteRead::Byte, readChannelThrough(1, '\n', &text));
  EXPECT_EQ("\n", text);
  EXPECT_EQ(0, atEndOfChannel(1));
  // The text is not cleared here, so "rest" joins the "\n" before it. End still delivers the bytes
  // it met; the call after it adds nothing.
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
  // The first read fills the read-ahead with 262144 bytes, the second fails, and the third
  // delivers the remaining 10.
  injectFault(FaultPlan{2, "readFile"});
  EXPECT_EQ(content.substr(0, kChannelBufferBytes), peeked(1));
  takeFromChannel(1, kChannelBufferBytes);
  EXPECT_EQ("", peeked(1, ByteRead::Failed));
  // The failed read took nothing: the channel is not at its end, and the
  // next read goes on where the last one that worked stopped.
  EXPECT_EQ(0, atEndOfChannel(1));
  EXPECT_EQ(content.substr(kChannelBufferBytes), peeked(1));
}

TEST_F(ChannelsTest, WritesOfAnySizeKeepTheirOrder) {
  // Small writes held back, one longer than the write-behind, and small
  // ones again, across several flushes.
  std::string expected;
  ASSERT_TRUE(openChannel(folder.file("f"), kCreateWrite, 1));
  // After 10 and 20 bytes, 262139 more make 262169, which is 25 past the write-behind. The next
  // size is more than twice the buffer, so held bytes must reach the file before it.
  for (std::size_t size : {std::size_t{10}, std::size_t{20}, kChannelBufferBytes - 5,
                           2 * kChannelBufferBytes + 3, std::size_t{1}, kChannelBufferBytes,
                           std::size_t{8}, std::size_t{7}}) {
    std::string text = numbered(size);
    // Every text would start with "0", so a letter from its offset marks it: offset 10 gives 'K',
    // offset 30 gives 'E'. Swapped pieces then differ.
    text[0] = static_cast<char>('A' + expected.size() % 26);
    // Added before the write, since writeChannelBuffer may take the string's contents.
    expected += text;
    // The even sizes as buffers the channel may keep.
    ASSERT_TRUE(size % 2 ? writeChannel(1, text) : writeChannelBuffer(1, std::move(text)));
  }
  ASSERT_TRUE(closeChannel(1));
  EXPECT_TRUE(expected == folder.read("f"));
}

TEST_F(ChannelsTest, ReadWriteChannelWritesWhereTheReaderStands) {
  folder.write("f", "abcdef");
  ASSERT_TRUE(openChannel(folder.file("f"), kReadWrite, 1));
  EXPECT_EQ("abcdef", peeked(1));
  takeFromChannel(1, 2);
  EXPECT_EQ(0, atEndOfChannel(1));
  // The peek has read all six bytes ahead, yet the write must land at offset 2, after the two
  // bytes taken, and move the reader on to offset 4.
  writeChannel(1, "XY");
  EXPECT_EQ(0, atEndOfChannel(1));
  EXPECT_EQ("ef", peeked(1));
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
  // A copy only reads the held file, so it goes through; its result is the source of the refused
  // move below.
  EXPECT_TRUE(sys().copyFile(folder.file("held").c_str(), folder.file("copy").c_str(), false));
  EXPECT_FALSE(sys().copyFile(folder.file("other").c_str(), folder.file("held").c_str(), false));
  EXPECT_FALSE(sys().deleteFile(folder.file("held").c_str()));
  EXPECT_FALSE(sys().moveFileReplace(folder.file("copy").c_str(), folder.file("held").c_str(),
                                     kMoveReplaceExisting | kMoveWriteThrough));
  closeChannel(1);
  EXPECT_BYTES("keep these bytes", folder.read("held"));

  // Held to write, the file is refused even to readers, so kRead joins the list and the copy fails
  // as well.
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
  // The open is tried while the slot's own handle holds the file, so it is refused just as from
  // another channel.
  EXPECT_FALSE(openChannel(folder.file("held"), kCreateWrite, 1));
  closeChannel(1);
  // The first handle is still open, so the file is not read back here; it
  // was not emptied.
  EXPECT_EQ(5u, std::filesystem::file_size(std::filesystem::path(folder.file("held"))));
}

}  // namespace
}  // namespace hwsdup
