#include "tests/support/test_support.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "app/run_sequence.h"
#include "app/run_state.h"
#include "platform/platform.h"

namespace hwsdup {
namespace testing_support {

namespace fs = std::filesystem;

#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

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

::testing::AssertionResult sameBytes(const std::string& expected,
                                     const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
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
  name << "hwsdup-test-" << std::hex << random() << stamp;
  fs::path folder = fs::temp_directory_path() / name.str();
  fs::create_directories(folder);
  path_ = folder.string() + kSeparator;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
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

void ScratchFolder::makeFolder(const std::string& name) const {
  fs::create_directories(fs::path(file(name)));
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool pathExists(const std::string& path) {
  std::error_code ignored;
  return fs::exists(fs::path(path), ignored);
}

SystemCallsGuard::SystemCallsGuard() { sys() = nativeSystemCalls(); }
SystemCallsGuard::~SystemCallsGuard() { sys() = nativeSystemCalls(); }

namespace {

constexpr SysHandle kFakeOutput = 0x5EED0001;
constexpr SysHandle kFakeInput = 0x5EED0002;

struct ExitCalled {
  std::uint32_t code;
};

std::string fakeInput;
std::size_t fakeInputTaken = 0;
RunOutcome* currentOutcome = nullptr;

SysHandle fakeGetStdHandle(StdStream stream) {
  return stream == StdStream::Output ? kFakeOutput : kFakeInput;
}

bool fakeReadFile(SysHandle h, void* buffer, std::uint32_t count,
                  std::uint32_t* done) {
  if (h != kFakeInput) return nativeSystemCalls().readFile(h, buffer, count, done);
  std::size_t left = fakeInput.size() - fakeInputTaken;
  std::size_t take = left < count ? left : count;
  fakeInput.copy(static_cast<char*>(buffer), take, fakeInputTaken);
  fakeInputTaken += take;
  *done = static_cast<std::uint32_t>(take);
  return true;
}

bool fakeWriteFile(SysHandle h, const void* data, std::uint32_t count,
                   std::uint32_t* done) {
  if (h != kFakeOutput) return nativeSystemCalls().writeFile(h, data, count, done);
  currentOutcome->output.append(static_cast<const char*>(data), count);
  *done = count;
  return true;
}

void fakeSleep(std::uint32_t milliseconds) {
  currentOutcome->sleeps.push_back(milliseconds);
}

void fakeExit(std::uint32_t code) { throw ExitCalled{code}; }

}  // namespace

RunOutcome runDialogueWith(const std::string& input,
                           const std::string& workingFolder) {
  RunOutcome outcome;
  fakeInput = input;
  fakeInputTaken = 0;
  currentOutcome = &outcome;
  SystemCalls& calls = sys();
  SystemCalls saved = calls;
  calls.getStdHandle = fakeGetStdHandle;
  calls.readFile = fakeReadFile;
  calls.writeFile = fakeWriteFile;
  calls.sleep = fakeSleep;
  calls.exitProcess = fakeExit;
  fs::path previous = fs::current_path();
  if (!workingFolder.empty()) fs::current_path(fs::path(workingFolder));
  resetRunState();
  try {
    runDialogue();
  } catch (const ExitCalled& exit) {
    outcome.exitCode = exit.code;
  }
  fs::current_path(previous);
  calls = saved;
  currentOutcome = nullptr;
  return outcome;
}

}  // namespace testing_support
}  // namespace hwsdup
