#include "textio/line_fields.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/test_support.h"
#include "textio/channels.h"
#include "textio/field_reader.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

// A literal's bytes, zero bytes included.
template <std::size_t N>
std::string literal(const char (&text)[N]) { return std::string(text, N - 1); }

// Marks every field, so that the tests see where the fields are.
void bracket(ByteString& field) { field = "<" + field + ">"; }

ByteString edited(ByteString line, const std::function<void(ByteString&)>& edit) {
  editLineFieldsInPlace(line, edit);
  return line;
}

struct EditCase {
  std::string line;
  std::string edited;
};

TEST(EditLineFields, KeepsEveryByteBetweenFields) {
  const EditCase cases[] = {
      {"abc", "<abc>"},
      {"", ""},
      {"   ", "   "},
      {"  abc", "  <abc>"},
      {"a,b", "<a>,<b>"},
      {"[A, B]", "<[A>, <B]>"},
      {"[A,B,C]", "<[A>,<B>,<C]>"},
      {"a,", "<a>,"},
      {"a,  ", "<a>,  "},
      {"\"x,y\" ,z", "<\"x,y\" >,<z>"},
      {std::string("a\0b", 3), std::string("<a>\0<b>", 7)},
      {"a\rb", "<a\rb>"},
      {"\t\"-cpu=sh2a\",  -debug ", "\t<\"-cpu=sh2a\">,  <-debug >"},
  };
  for (const EditCase& c : cases)
    EXPECT_BYTES(c.edited, edited(c.line, bracket)) << testing_support::hexBytes(c.line);
}

TEST(EditLineFields, AnUneditedLineComesBackWhole) {
  const std::string line = literal(" \t\"a\", b ,,\"c,d\" e\0f\rg, ");
  EXPECT_BYTES(line, edited(line, [](ByteString&) {}));
}

// What the field reader stores from a file with these bytes, field by field.
std::vector<std::string> readerFields(const ScratchFolder& folder, const std::string& bytes) {
  folder.write("file", bytes);
  EXPECT_TRUE(openChannel(folder.file("file"), kRead, 1));
  std::vector<std::string> read;
  ByteString field;
  for (setSingleTarget(field); readFields(1) == 1; setSingleTarget(field)) read.push_back(field);
  closeChannel(1);
  return read;
}

// The reader and the line cutting share one rule; this holds them to it
// where they still differ in their own ways (the leading blanks, a CR): a
// line without its line end is cut as the reader cuts it, and a whole file
// read line by line gives the reader's fields in order, the empty ones the
// reader stores included.
TEST(LineFieldSpans, CutsLinesAsTheFieldReaderDoes) {
  ScratchFolder folder;
  std::mt19937 random(7);
  const char alphabet[] = {'a', ' ', '\t', ',', '"', '\r', '\0', 'x'};
  const auto randomText = [&](std::size_t longest) {
    std::string text;
    for (std::size_t i = random() % longest; i > 0; --i) text += alphabet[random() % sizeof alphabet];
    return text;
  };
  for (int round = 0; round < 500; ++round) {
    const std::string line = randomText(24);
    std::vector<std::string> cut;
    for (const FieldSpan& span : lineFieldSpans(line))
      cut.push_back(line.substr(span.start, span.length));
    EXPECT_EQ(readerFields(folder, line), cut) << testing_support::hexBytes(line);

    std::string file;
    for (std::size_t lines = 1 + random() % 3; lines > 0; --lines) {
      file += randomText(12);
      if (lines > 1 || random() % 2) file += random() % 2 ? "\r\n" : "\n";
    }
    const std::vector<std::string> read = readerFields(folder, file);
    ASSERT_TRUE(openChannel(folder.file("file"), kRead, 1));
    std::vector<std::string> byLines;
    ByteString text;
    bool hadLineEnd = false;
    while (readLine(1, &text, &hadLineEnd))
      for (const FieldSpan& span : fieldsAsRead(text, hadLineEnd))
        byLines.push_back(text.substr(span.start, span.length));
    closeChannel(1);
    EXPECT_EQ(read, byLines) << testing_support::hexBytes(file);
  }
}

class ReadLineTest : public ::testing::Test {
 protected:
  void TearDown() override { closeChannel(1); }
  ScratchFolder folder;
};

TEST_F(ReadLineTest, LinesEndAtLfAndLoseTheirLineEnd) {
  folder.write("f", literal("one\r\ntwo\n\r\nthree\r\r\n  four\rfour  \r\n\0x\nlast"));
  ASSERT_TRUE(openChannel(folder.file("f"), kRead, 1));
  const std::string expected[] = {"one", "two", "", "three\r", "  four\rfour  ",
                                  std::string("\0x", 2), "last"};
  ByteString line;
  for (const std::string& want : expected) {
    ASSERT_TRUE(readLine(1, &line));
    EXPECT_BYTES(want, line);
  }
  EXPECT_FALSE(readLine(1, &line));
  EXPECT_EQ(-1, atEndOfChannel(1));
}

TEST_F(ReadLineTest, TrailingBlanksAfterTheLastLineAreNoLine) {
  folder.write("f", "abc\r\n \t ");
  ASSERT_TRUE(openChannel(folder.file("f"), kRead, 1));
  ByteString line;
  ASSERT_TRUE(readLine(1, &line));
  EXPECT_EQ(0, atEndOfChannel(1));
  EXPECT_FALSE(readLine(1, &line));
  EXPECT_EQ("abc", line);
  EXPECT_EQ(-1, atEndOfChannel(1));
}

TEST_F(ReadLineTest, AFailedChannelHasNoLines) {
  openChannel(folder.file("missing"), kRead, 1);
  ByteString line = "kept";
  EXPECT_FALSE(readLine(1, &line));
  EXPECT_EQ("kept", line);
}

}  // namespace
}  // namespace hwsdup
