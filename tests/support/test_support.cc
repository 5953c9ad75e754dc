/*
 * Runs the tool's whole dialogue inside the test process and gives tests their scratch files.
 * FakeConsole replaces entries of the live call table with ones that serve canned input and
 * collect output and sleeps; runDialogueFaulted adds an exit hook, an optional fault plan and the
 * test's own hook on top. The file helpers call nativeSystemCalls() directly, so neither the fakes
 * nor a planned fault touch them. The console and the fault guard each put a whole saved table
 * back, so they must be undone in reverse order of installing.
 */
#include "tests/support/test_support.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <utility>

#include "app/run_sequence.h"
#include "platform/platform.h"
#include "textio/console.h"

namespace hwsdup {
namespace testing_support {

namespace fs = std::filesystem;

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

// Sixteen bytes go on a line: the byte at index 16 is preceded by a line break, the others after
// the first by a blank.
std::string hexBytes(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (i) out += (i % 16 == 0) ? '\n' : ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

::testing::AssertionResult sameBytes(const std::string& expected,
                                     const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  // Stops at the end of the shorter string, so "abc" against "abcd" is reported as differing at
  // offset 3.
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
    ++at;
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << at << "\nexpected (" << expected.size()
         << " bytes):\n" << hexBytes(expected) << "\nactual (" << actual.size()
         << " bytes):\n" << hexBytes(actual);
}

ScratchFolder::ScratchFolder() {
  std::random_device random;
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::ostringstream name;
  // std::hex stays in force for the stamp as well; random number and clock together keep the
  // folders of parallel runs apart.
  name << "hwsdup-test-" << std::hex << random() << stamp;
  fs::path folder = fs::temp_directory_path() / name.str();
  fs::create_directories(folder);
  path_ = folder.string() + kSeparator;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw for a file that cannot be deleted, which in a
  // destructor would end the test program.
  fs::remove_all(fs::path(path_), ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
  writeFileBytes(file(name), bytes);
}

std::string ScratchFolder::read(const std::string& name) const {
  return readFileBytes(file(name));
}

bool ScratchFolder::exists(const std::string& name) const {
  return pathExists(file(name));
}

// Files and folders are made through the platform layer, so that names
// are bytes in the ANSI code page on every system, as the tool sees them.
void ScratchFolder::makeFolder(const std::string& name) const {
  // Each folder on the way, found with the lead-byte rule: the second byte
  // of a double-byte character may be a backslash.
  const SystemCalls& calls = nativeSystemCalls();
  std::string path = file(name);
  // Starts behind the scratch folder's own path and runs one past the last character, so that the
  // full path is created too: "a/b" makes "a", then "a/b" where '/' is the separator.
  for (std::size_t i = path_.size(); i <= path.size(); ++i) {
    if (i < path.size() && calls.isLeadByte(static_cast<unsigned char>(path[i]))) {
      // Together with the loop's own step this skips both bytes; where 0x95 is a lead byte, the
      // 0x5C after it is not taken for a separator.
      ++i;
      continue;
    }
    if (i == path.size() || path[i] == kSeparator) calls.createFolder(path.substr(0, i).c_str());
  }
}

std::string numbered(std::size_t size) {
  std::string text;
  // Overshoots, then cuts: for size 5 the text grows to "0 1 2 " and is trimmed to "0 1 2".
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + ' ';
  text.resize(size);
  return text;
}

std::string readFileBytes(const std::string& path) {
  const SystemCalls& calls = nativeSystemCalls();
  SysHandle file = calls.createFile(path.c_str(), kGenericRead, kOpenExisting);
  std::string bytes;
  // A file that cannot be opened reads as empty; pathExists tells a missing file from an empty
  // one.
  if (file == kInvalidHandle) return bytes;
  char buffer[65536];
  std::uint32_t got = 0;
  while (calls.readFile(file, buffer, sizeof buffer, &got) && got > 0)
    bytes.append(buffer, got);
  calls.closeHandle(file);
  return bytes;
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
  const SystemCalls& calls = nativeSystemCalls();
  SysHandle file = calls.createFile(path.c_str(), kGenericWrite, kCreateAlways);
  // A failed ASSERT returns from this function only, which is why it must return void; the calling
  // test goes on.
  ASSERT_NE(kInvalidHandle, file) << path;
  std::uint32_t done = 0;
  calls.writeFile(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &done);
  calls.closeHandle(file);
}

bool pathExists(const std::string& path) {
  return nativeSystemCalls().pathKind(path.c_str()) != PathKind::Missing;
}

// Both ends set the native table instead of saving the current one, so whatever was installed
// before or during the guard is dropped.
SystemCallsGuard::SystemCallsGuard() { sys() = nativeSystemCalls(); }
SystemCallsGuard::~SystemCallsGuard() { sys() = nativeSystemCalls(); }

namespace {

constexpr SysHandle kFakeOutput = 0x5EED0001;
constexpr SysHandle kFakeInput = 0x5EED0002;
// The table's entries are static functions with no object to work on; they reach the console
// through this pointer, so only one console can be live at a time.
FakeConsole* liveConsole = nullptr;

struct ExitCalled {
  std::uint32_t code;
};

// Throwing leaves the dialogue without ending the test program; runDialogueFaulted catches it and
// keeps the code.
void fakeExit(std::uint32_t code) { throw ExitCalled{code}; }

}  // namespace

// The entries the fake console takes over. Handles that are not the fake
// console's go on to the table as it was.
struct FakeConsoleCalls {
  static void install(SystemCalls& calls) {
    calls.getStdHandle = getStdHandle;
    calls.readConsole = readConsole;
    calls.writeConsole = writeConsole;
    calls.sleep = sleep;
    calls.commandLineArguments = noArguments;
    calls.isConsole = isConsole;
  }

  // Standard input is a console, which shows what is typed itself: the
  // output holds what the tool writes, as in a window. A test of answers
  // from a pipe changes this entry in its `prepare`.
  static bool isConsole(SysHandle h) {
    if (h == kFakeInput) return true;
    if (h == kFakeOutput) return false;
    return liveConsole->saved_.isConsole(h);
  }

  // The dialogue as started with no arguments: on Windows the command line
  // is the test program's own (its --gtest_filter), which is no answer.
  static bool noArguments(std::vector<std::string>* arguments) {
    arguments->clear();
    return true;
  }

  static SysHandle getStdHandle(StdStream stream) {
    return stream == StdStream::Output ? kFakeOutput : kFakeInput;
  }
  static bool readConsole(SysHandle h, void* buffer, std::uint32_t count,
                          std::uint32_t* done) {
    if (h != kFakeInput) return liveConsole->saved_.readConsole(h, buffer, count, done);
    *done = static_cast<std::uint32_t>(
        liveConsole->takeInput(static_cast<char*>(buffer), count));
    // Still true when takeInput gives 0 bytes: used-up input arrives as a successful read of
    // nothing, not as a failed call.
    return true;
  }
  static bool writeConsole(SysHandle h, const void* data, std::uint32_t count,
                           std::uint32_t* done) {
    if (h != kFakeOutput) return liveConsole->saved_.writeConsole(h, data, count, done);
    liveConsole->output_.append(static_cast<const char*>(data), count);
    *done = count;
    return true;
  }
  static void sleep(std::uint32_t milliseconds) {
    liveConsole->sleeps_.push_back(milliseconds);
  }
};

FakeConsole::FakeConsole(const std::string& input)
    : FakeConsole(std::vector<std::string>{input}) {}

// The table is saved before the fakes go in; saved afterwards, a call passed on for a foreign
// handle would come back to the same fake without end. The pointer is set before initConsole,
// which already runs against the fakes.
FakeConsole::FakeConsole(std::vector<std::string> chunks) : saved_(sys()) {
  setInput(std::move(chunks));
  liveConsole = this;
  FakeConsoleCalls::install(sys());
  initConsole();
}

FakeConsole::~FakeConsole() {
  sys() = saved_;
  liveConsole = nullptr;
}

void FakeConsole::setInput(std::vector<std::string> chunks) {
  input_.clear();
  takenFromFront_ = 0;
  // An empty chunk would make takeInput return 0, which reads as the end of input although more
  // chunks follow.
  for (std::string& chunk : chunks)
    if (!chunk.empty()) input_.push_back(std::move(chunk));
}

// One read never crosses into the next chunk: with "abcde" in front and a count of 3, the calls
// give "abc", then "de", and only then the next chunk.
std::size_t FakeConsole::takeInput(char* buffer, std::size_t count) {
  if (input_.empty()) return 0;
  const std::string& chunk = input_.front();
  std::size_t left = chunk.size() - takenFromFront_;
  std::size_t take = left < count ? left : count;
  chunk.copy(buffer, take, takenFromFront_);
  takenFromFront_ += take;
  if (takenFromFront_ == chunk.size()) {
    input_.pop_front();
    takenFromFront_ = 0;
  }
  return take;
}

bool isFakeConsoleHandle(SysHandle handle) {
  return handle == kFakeOutput || handle == kFakeInput;
}

namespace {

RunOutcome runDialogueFaulted(const std::string& input, const std::string& workingFolder,
                              const FaultPlan* plan, const std::function<void()>& prepare) {
  RunOutcome outcome;
  fs::path previous = fs::current_path();
  if (!workingFolder.empty()) fs::current_path(fs::path(workingFolder));
  {
    FakeConsole console(input);
    // Not one of the console's own entries, yet its destructor removes this too, because it
    // restores the whole table.
    sys().exitProcess = fakeExit;
    // Put back before the console puts back the rest.
    std::optional<FaultGuard> fault;
    // Wrapping after the console is built puts the fake reads and writes under the plan, while the
    // calls made by initConsole stay uncounted.
    if (plan) fault.emplace(injectFault(*plan));
    // Runs last, so an entry the hook replaces lies on top of the fault wrappers.
    if (prepare) prepare();
    try {
      runDialogue();
    } catch (const ExitCalled& exit) {
      outcome.exitCode = exit.code;
    }
    // Must be copied out inside this block, before the console is destroyed.
    outcome.output = console.output();
    outcome.sleeps = console.sleeps();
  }
  fs::current_path(previous);
  return outcome;
}

}  // namespace

RunOutcome runDialogueWith(const std::string& input, const std::string& workingFolder,
                           const std::function<void()>& prepare) {
  return runDialogueFaulted(input, workingFolder, nullptr, prepare);
}

RunOutcome runDialogueWithFault(const std::string& input, const std::string& workingFolder,
                                const FaultPlan& plan, const std::function<void()>& prepare) {
  return runDialogueFaulted(input, workingFolder, &plan, prepare);
}

}  // namespace testing_support
}  // namespace hwsdup
