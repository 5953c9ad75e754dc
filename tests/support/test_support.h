// Helpers shared by the unit tests: byte comparisons that show hex, scratch
// folders, and an in-process run of the whole dialogue with a fake console.
#ifndef HWSDUP_TESTS_SUPPORT_TEST_SUPPORT_H
#define HWSDUP_TESTS_SUPPORT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fault_injection.h"

namespace hwsdup {
namespace testing_support {

std::string hexBytes(const std::string& bytes);
bool endsWith(const std::string& text, const std::string& tail);

// Passes when the two are the same bytes; a failure shows both in hex.
::testing::AssertionResult sameBytes(const std::string& expected,
                                     const std::string& actual);
#define EXPECT_BYTES(expected, actual) \
  EXPECT_TRUE(::hwsdup::testing_support::sameBytes((expected), (actual)))

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's path with its separator at the end.
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  void makeFolder(const std::string& name) const;

 private:
  std::string path_;
};

// `size` bytes in a pattern that shows where each lies: "0 1 2 3 4 ...".
std::string numbered(std::size_t size);

std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, const std::string& bytes);
bool pathExists(const std::string& path);
// The path separator tests build paths with.
extern const char kSeparator;

// A line as the tool writes it and as a user types it: ended with CR LF.
const std::string kCrLf = "\r\n";
inline std::string line(const std::string& text) { return text + kCrLf; }

// Standard input and output in memory, and sleeps recorded instead of
// slept, while it lives. Input is delivered as a pipe delivers it: each
// chunk in one read (cut to the reader's buffer), then the end. A single
// text is one chunk: all that is left, in one read. Its input is a
// console, which shows the answers itself, so the output holds only what
// the tool writes; a test of a pipe says isConsole is false.
class FakeConsole {
 public:
  explicit FakeConsole(const std::string& input = "");
  explicit FakeConsole(std::vector<std::string> chunks);
  ~FakeConsole();
  FakeConsole(const FakeConsole&) = delete;
  FakeConsole& operator=(const FakeConsole&) = delete;

  // What is left to read becomes these chunks. Empty ones are dropped: a
  // read of nothing is the end of input.
  void setInput(std::vector<std::string> chunks);
  const std::string& output() const { return output_; }
  void clearOutput() { output_.clear(); }
  const std::vector<std::uint32_t>& sleeps() const { return sleeps_; }

 private:
  friend struct FakeConsoleCalls;
  // Takes up to `count` bytes of the next chunk; 0 at the end of input.
  std::size_t takeInput(char* buffer, std::size_t count);

  SystemCalls saved_;
  std::deque<std::string> input_;
  std::size_t takenFromFront_ = 0;  // bytes of input_.front() already read
  std::string output_;
  std::vector<std::uint32_t> sleeps_;
};

// Whether a handle is one of the fake console's.
bool isFakeConsoleHandle(SysHandle handle);

// What an in-process run of the dialogue did.
struct RunOutcome {
  std::string output;
  std::uint32_t exitCode = 0xFFFFFFFFu;
  std::vector<std::uint32_t> sleeps;
};

// Runs the whole dialogue, with `input` as standard
// input (delivered as a pipe delivers it), no real sleeping, and the exit
// caught. The working directory is `workingFolder` when given.
// `prepare`, when given, runs once the fake console is in place, to change
// the table further; the whole table is put back afterwards.
RunOutcome runDialogueWith(const std::string& input,
                           const std::string& workingFolder = "",
                           const std::function<void()>& prepare = {});
// The same with a fault injected for the whole run, as `plan` says;
// `prepare` then runs after the injection.
RunOutcome runDialogueWithFault(const std::string& input, const std::string& workingFolder,
                                const FaultPlan& plan,
                                const std::function<void()>& prepare = {});

// Puts the live system call table back to the backend's own on scope exit.
class SystemCallsGuard {
 public:
  SystemCallsGuard();
  ~SystemCallsGuard();
};

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_TEST_SUPPORT_H
