#include "textio/file_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::FaultPlan;
using testing_support::injectFault;
using testing_support::numbered;
using testing_support::ScratchFolder;

template <std::size_t N>
std::string literal(const char (&bytes)[N]) {
  return std::string(bytes, N - 1);
}

struct Line {
  std::string text;
  LineEnd end;
};

// The lines of `content` as a plain in-memory split would give them.
std::vector<Line> splitLines(const std::string& content) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < content.size()) {
    const std::size_t lf = content.find('\n', at);
    if (lf == std::string::npos) {
      const std::string rest = content.substr(at);
      if (rest.find_first_not_of(" \t") != std::string::npos) lines.push_back({rest, LineEnd::None});
      break;
    }
    std::string text = content.substr(at, lf - at);
    LineEnd end = LineEnd::Lf;
    if (!text.empty() && text.back() == '\r') {
      text.pop_back();
      end = LineEnd::CrLf;
    }
    lines.push_back({text, end});
    at = lf + 1;
  }
  return lines;
}

std::vector<Line> readAll(const std::string& path, bool* failed) {
  FileReader reader(path);
  std::vector<Line> lines;
  Line line;
  while (reader.readLine(&line.text, &line.end)) lines.push_back(line);
  *failed = reader.failed();
  return lines;
}

class FileReaderTest : public ::testing::Test {
 protected:
  void expectLinesOf(const std::string& content) {
    folder.write("f", content);
    bool failed = true;
    const std::vector<Line> got = readAll(folder.file("f"), &failed);
    const std::vector<Line> want = splitLines(content);
    EXPECT_FALSE(failed);
    ASSERT_EQ(want.size(), got.size()) << content.size();
    for (std::size_t i = 0; i < want.size(); ++i) {
      ASSERT_TRUE(want[i].text == got[i].text) << "line " << i << " of " << content.size();
      ASSERT_EQ(want[i].end, got[i].end) << "line " << i;
    }
  }
  testing_support::SystemCallsGuard guard;
  ScratchFolder folder;
};

TEST_F(FileReaderTest, LinesLoseTheirLineEndAndSayWhichItWas) {
  folder.write("f", literal("one\r\ntwo\n\r\nthree\r\r\n  four\rfour  \r\n\0x\nlast"));
  bool failed = true;
  const std::vector<Line> got = readAll(folder.file("f"), &failed);
  const std::vector<Line> want = {{"one", LineEnd::CrLf},
                                  {"two", LineEnd::Lf},
                                  {"", LineEnd::CrLf},
                                  {"three\r", LineEnd::CrLf},
                                  {"  four\rfour  ", LineEnd::CrLf},
                                  {std::string("\0x", 2), LineEnd::Lf},
                                  {"last", LineEnd::None}};
  EXPECT_FALSE(failed);
  ASSERT_EQ(want.size(), got.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_BYTES(want[i].text, got[i].text);
    EXPECT_EQ(want[i].end, got[i].end) << i;
  }
}

TEST_F(FileReaderTest, ShapesAgreeWithAPlainSplit) {
  const std::string cases[] = {
      "",
      "abc\r\n \t ",  // blanks after the last line are no line
      "\n\n\n",
      "no line end",
      "\r",
      // Lines longer than the read-ahead, and a CR LF split between reads.
      numbered(kReadAheadBytes + 999) + "\n\nrest",
      numbered(kReadAheadBytes - 1) + "\r\n" + numbered(10) + "\r\n",
  };
  for (const std::string& content : cases) expectLinesOf(content);
}

// Lines of every length up to several read-aheads, one after the other.
TEST_F(FileReaderTest, LinesGoThroughAFileLongerThanTheReadAhead) {
  std::string content;
  for (std::size_t size = 1; content.size() < 3 * kReadAheadBytes; size = size * 7 % 100003 + 1)
    content += numbered(size) + (size % 3 ? "\n" : "\r\n");
  expectLinesOf(content);
}

TEST_F(FileReaderTest, AFailedReadIsToldFromTheEnd) {
  const std::string content = numbered(kReadAheadBytes + 10) + "\n";
  folder.write("f", content);
  FileReader reader(folder.file("f"));
  ASSERT_TRUE(reader.isOpen());
  const auto fault = injectFault(FaultPlan{2, "readFile"});
  ByteString line;
  EXPECT_FALSE(reader.readLine(&line));
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(testing_support::kReadFault, reader.error());
}

TEST_F(FileReaderTest, AFileThatCannotBeOpenedHasNoLinesAndSaysWhy) {
  FileReader reader(folder.file("missing"));
  EXPECT_FALSE(reader.isOpen());
  ByteString line;
  EXPECT_FALSE(reader.readLine(&line));
  EXPECT_TRUE(reader.failed());
  EXPECT_EQ(testing_support::kFileNotFound, reader.error());
  folder.makeFolder("sub");
  EXPECT_FALSE(FileReader(folder.file("sub")).isOpen());
}

// A file held to read may be read by others too, but not changed; it is
// let go when the reader goes.
TEST_F(FileReaderTest, AHeldFileMayBeReadButNotChanged) {
  folder.write("held", "keep these bytes");
  {
    FileReader reader(folder.file("held"));
    ASSERT_TRUE(reader.isOpen());
    EXPECT_TRUE(FileReader(folder.file("held")).isOpen());
    EXPECT_TRUE(sys().copyFile(folder.file("held").c_str(), folder.file("copy").c_str(), false));
    EXPECT_FALSE(sys().deleteFile(folder.file("held").c_str()));
    EXPECT_FALSE(sys().moveFileReplace(folder.file("copy").c_str(), folder.file("held").c_str(),
                                       kMoveReplaceExisting | kMoveWriteThrough));
    EXPECT_EQ(kInvalidHandle,
              sys().createFile(folder.file("held").c_str(), kGenericWrite, kCreateAlways));
  }
  EXPECT_BYTES("keep these bytes", folder.read("held"));
  EXPECT_TRUE(sys().deleteFile(folder.file("held").c_str()));
}

}  // namespace
}  // namespace hwsdup
