#include "textio/console.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  // Answers one prompt from the input given, in the chunks given.
  void answerOnce(std::vector<std::string> input, ByteString& target) {
    console.setInput(std::move(input));
    ASSERT_TRUE(readAnswer(">?", &target));
  }

  testing_support::FakeConsole console;
};

TEST_F(ConsoleTest, PrintTextWritesTheBytesAsTheyAre) {
  printText(ByteString("a\0b\r\n", 5));
  EXPECT_BYTES(ByteString("a\0b\r\n", 5), console.output());
}

struct AnswerCase {
  const char* input;
  const char* stored;
};

TEST_F(ConsoleTest, OneAnswerPerLine) {
  const AnswerCase cases[] = {
      {"abc\r\n", "abc"},     {" abc \r\n", " abc "},   {"\r\n", ""},
      {"abc\n", "abc"},       {"ab\rc\r\n", "ab\rc"},   {"abc", "abc"},
      {"\"a b\"\r\n", "\"a b\""},
      // A pasted path in double quotes keeps its commas.
      {"\"Z:\\a,b\\ws01.hws\"\r\n", "\"Z:\\a,b\\ws01.hws\""},
      {" \"a,,b\" \r\n", " \"a,,b\" "},
      {"\",\"\r\n", "\",\""},
      // A 0x5C second byte does not escape the closing quote ("hyou").
      {"\"a,\x95\x5c\"\r\n", "\"a,\x95\x5c\""},
  };
  for (const AnswerCase& c : cases) {
    console.setInput({c.input});
    console.clearOutput();
    initConsole();
    ByteString answer = "previous";
    EXPECT_TRUE(readAnswer("Q>?", &answer));
    EXPECT_BYTES(c.stored, answer);
    EXPECT_BYTES("Q>?", console.output());
  }
}

TEST_F(ConsoleTest, SeveralAnswersInOneReadAreTakenOneLineEach) {
  console.setInput({"first\r\nsecond\nthird\r\n"});
  ByteString answer;
  for (const char* expected : {"first", "second", "third"}) {
    ASSERT_TRUE(readAnswer(">?", &answer));
    EXPECT_EQ(expected, answer);
  }
  EXPECT_FALSE(readAnswer(">?", &answer));
}

TEST_F(ConsoleTest, AnAnswerSplitOverReadsIsJoined) {
  ByteString answer;
  // The CR LF itself is split over two reads, so it can be dropped only once the line is whole.
  answerOnce({"ab", "c\r", "\n"}, answer);
  EXPECT_EQ("abc", answer);
}

TEST_F(ConsoleTest, TooManyItemsIsReportedWithAnLfAndAskedAgain) {
  // Commas outside a pair of double quotes that starts the item: after the
  // closing quote, before the opening one, or with no closing one.
  const char* const refused[] = {"a,b", "abc,", "\"a,b\",c", "\"a\"b,c", "x\"a,b\"", "\"a,b"};
  std::string input, expected = "Q>?";
  for (const char* answer : refused) {
    input += std::string(answer) + "\r\n";
    expected += kTooManyItems + "\nQ>?";
  }
  console.setInput({input + "ok\r\n"});
  ByteString answer;
  ASSERT_TRUE(readAnswer("Q>?", &answer));
  EXPECT_EQ("ok", answer);
  EXPECT_BYTES(expected, console.output());
}

TEST_F(ConsoleTest, EndOfInputEndsThePrompt) {
  console.setInput({"a,b\r\n"});
  ByteString answer;
  EXPECT_FALSE(readAnswer("Q>?", &answer));
  EXPECT_BYTES("Q>?" + kTooManyItems + "\nQ>?", console.output());
}

TEST_F(ConsoleTest, LongLinesAreCutAt1024Bytes) {
  std::string line(1500, 'x');
  console.setInput({line + "\r\n"});
  ByteString answer;
  ASSERT_TRUE(readAnswer(">?", &answer));
  EXPECT_EQ(std::string(1024, 'x'), answer);
  ASSERT_TRUE(readAnswer(">?", &answer));
  EXPECT_EQ(std::string(476, 'x'), answer);
}

// A zero byte and the other control bytes reach the answer's checks.
TEST_F(ConsoleTest, AZeroByteStaysInTheAnswer) {
  ByteString answer;
  // The length is given because the text would otherwise stop at its zero byte.
  answerOnce({std::string("ab\0cd\x01\r\n", 8)}, answer);
  EXPECT_BYTES(std::string("ab\0cd\x01", 6), answer);
}

// Every byte below 0x20 but the tab is shown as "?"; double-byte
// characters, whose second byte is never below 0x40, keep their bytes.
TEST(ShownAsRead, ControlBytesBecomeQuestionMarks) {
  const struct {
    std::string read;
    std::string shown;
  } cases[] = {
      {"motor", "motor"},
      {"mo\x1btor", "mo?tor"},
      {"\x07\x08\x1b[2J", "???[2J"},
      {"a\tb", "a\tb"},
      {std::string("a\0b\x1f", 4), "a?b?"},
      {" ~\x7f", " ~\x7f"},
      {"\x83\x41\x95\x5c\x1a", "\x83\x41\x95\x5c?"},
  };
  for (const auto& c : cases) EXPECT_BYTES(c.shown, shownAsRead(c.read));
}

// Answers from a pipe or a file are shown after their prompts, each with
// CR LF, as a console shows what is typed ("echo drive2| hwsdup.exe ...");
// on a console, which shows them itself, the tool prints only the prompt.
TEST_F(ConsoleTest, AnswersFromAPipeAreShownAsTheConsoleWouldShowThem) {
  const struct {
    const char* input;
    std::string piped;
  } cases[] = {
      {"drive2\r\n", "Q>?drive2\r\n"},
      {"drive2\n", "Q>?drive2\r\n"},
      {"drive2", "Q>?drive2\r\n"},  // the last line, without its line end
      {"\r\n", "Q>?\r\n"},
      {"a,b\r\nok\r\n", "Q>?a,b\r\n" + kTooManyItems + "\nQ>?ok\r\n"},
  };
  for (bool pipe : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(pipe ? "pipe " : "console ") + c.input);
      SystemCalls fake = sys();
      if (pipe) sys().isConsole = [](SysHandle) { return false; };
      console.setInput({c.input});
      console.clearOutput();
      initConsole();
      ByteString answer;
      EXPECT_TRUE(readAnswer("Q>?", &answer));
      std::string console_shown = "Q>?";
      if (std::string(c.input).find(',') != std::string::npos)
        console_shown += kTooManyItems + "\nQ>?";
      EXPECT_BYTES(pipe ? c.piped : console_shown, console.output());
      sys() = fake;
    }
  }
  initConsole();
}

}  // namespace
}  // namespace hwsdup
