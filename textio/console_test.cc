#include "textio/console.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/support/test_support.h"
#include "text/messages.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

using testing_support::SystemCallsGuard;

// Standard input and output faked in memory. Input arrives in the chunks
// given, one per read, as a pipe may deliver it.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    current = this;
    sys().getStdHandle = [](StdStream s) -> SysHandle {
      return s == StdStream::Output ? 101 : 102;
    };
    sys().readFile = [](SysHandle, void* buffer, std::uint32_t count,
                        std::uint32_t* done) {
      *done = 0;
      if (current->chunks.empty()) return true;
      std::string chunk = current->chunks.front();
      current->chunks.erase(current->chunks.begin());
      if (chunk.size() > count) {
        current->chunks.insert(current->chunks.begin(), chunk.substr(count));
        chunk.resize(count);
      }
      chunk.copy(static_cast<char*>(buffer), chunk.size());
      *done = static_cast<std::uint32_t>(chunk.size());
      return true;
    };
    sys().writeFile = [](SysHandle, const void* data, std::uint32_t count,
                         std::uint32_t* done) {
      current->output.append(static_cast<const char*>(data), count);
      *done = count;
      return true;
    };
    initConsole();
  }

  // Answers one prompt from the input given.
  template <typename Target>
  void answerOnce(std::vector<std::string> input, Target& target) {
    chunks = std::move(input);
    setSingleTarget(target);
    ASSERT_EQ(PromptResult::Answered, promptInput(">?"));
  }

  static ConsoleTest* current;
  SystemCallsGuard guard;
  std::vector<std::string> chunks;
  std::string output;
};
ConsoleTest* ConsoleTest::current = nullptr;

TEST_F(ConsoleTest, PrintTextWritesTheBytesAsTheyAre) {
  printText(ByteString("a\0b\r\n", 5));
  EXPECT_BYTES(ByteString("a\0b\r\n", 5), output);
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
  };
  for (const AnswerCase& c : cases) {
    chunks = {c.input};
    output.clear();
    initConsole();
    ByteString answer = "previous";
    setSingleTarget(answer);
    EXPECT_EQ(PromptResult::Answered, promptInput("Q>?"));
    EXPECT_BYTES(c.stored, answer);
    EXPECT_BYTES("Q>?", output);
  }
}

TEST_F(ConsoleTest, SeveralAnswersInOneReadAreTakenOneLineEach) {
  chunks = {"first\r\nsecond\nthird\r\n"};
  ByteString answer;
  setSingleTarget(answer);
  for (const char* expected : {"first", "second", "third"}) {
    ASSERT_EQ(PromptResult::Answered, promptInput(">?"));
    EXPECT_EQ(expected, answer);
  }
  EXPECT_EQ(PromptResult::InputEnded, promptInput(">?"));
}

TEST_F(ConsoleTest, AnAnswerSplitOverReadsIsJoined) {
  ByteString answer;
  answerOnce({"ab", "c\r", "\n"}, answer);
  EXPECT_EQ("abc", answer);
}

TEST_F(ConsoleTest, TooManyItemsIsReportedWithAnLfAndAskedAgain) {
  chunks = {"a,b\r\nabc,\r\nok\r\n"};
  ByteString answer;
  setSingleTarget(answer);
  ASSERT_EQ(PromptResult::Answered, promptInput("Q>?"));
  EXPECT_EQ("ok", answer);
  EXPECT_BYTES("Q>?" + kTooManyItems + "\nQ>?" + kTooManyItems + "\nQ>?", output);
}

TEST_F(ConsoleTest, TooFewItemsIsReportedWhenTwoTargetsAreSet) {
  chunks = {"1\r\n2,3\r\n"};
  std::int32_t first = 0, second = 42;
  inputTargetList[0] = {&first, kInt32};
  inputTargetList[1] = {&second, kInt32};
  inputTargetList[2] = InputTarget();
  ASSERT_EQ(PromptResult::Answered, promptInput("Q>?"));
  EXPECT_EQ(2, first);
  EXPECT_EQ(3, second);
  EXPECT_BYTES("Q>?" + kTooFewItems + "\nQ>?", output);
}

TEST_F(ConsoleTest, EndOfInputEndsThePrompt) {
  chunks = {"a,b\r\n"};
  ByteString answer;
  setSingleTarget(answer);
  EXPECT_EQ(PromptResult::InputEnded, promptInput("Q>?"));
  EXPECT_BYTES("Q>?" + kTooManyItems + "\nQ>?", output);
}

TEST_F(ConsoleTest, LongLinesAreCutAt1024Bytes) {
  std::string line(1500, 'x');
  chunks = {line + "\r\n"};
  ByteString answer;
  setSingleTarget(answer);
  ASSERT_EQ(PromptResult::Answered, promptInput(">?"));
  EXPECT_EQ(std::string(1024, 'x'), answer);
  ASSERT_EQ(PromptResult::Answered, promptInput(">?"));
  EXPECT_EQ(std::string(476, 'x'), answer);
}

TEST_F(ConsoleTest, AZeroByteEndsTheAnswer) {
  ByteString answer;
  answerOnce({std::string("ab\0cd\r\n", 7)}, answer);
  EXPECT_EQ("ab", answer);
}

TEST_F(ConsoleTest, ANumberTarget) {
  std::int8_t number = 0;
  answerOnce({"258\r\n"}, number);
  EXPECT_EQ(2, number);
}

}  // namespace
}  // namespace hwsdup
