#include "app/working_files.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;
using testing_support::SystemCallsGuard;

// How the exclusive creates of the lock file go, and the waits between them.
enum class Other { RemovesItsFileAtOnce, RefusesEveryCreate, HoldsItsFile };
Other other;
int waits = 0;

SysHandle createAsOthersLeaveIt(const char* path, std::uint32_t access, std::uint32_t disposition) {
  static int creates = 0;
  if (disposition == kCreateNew) {
    // The first create meets another run's file; that run removes it
    // before this one looks.
    if (other == Other::RemovesItsFileAtOnce && creates++ == 0) return kInvalidHandle;
    // A folder that cannot be written.
    if (other == Other::RefusesEveryCreate) return kInvalidHandle;
  }
  return nativeSystemCalls().createFile(path, access, disposition);
}

TEST(ClaimWorkingFile, ALockFileGoneJustAfterTheFailedCreateIsTriedAgain) {
  const struct {
    Other other;
    WorkingFileClaim claim;
    int waits;
  } cases[] = {
      {Other::RemovesItsFileAtOnce, WorkingFileClaim::Claimed, 1},
      // A folder that refuses the file: a few tries, not the whole wait.
      {Other::RefusesEveryCreate, WorkingFileClaim::Failed, 2},
      // A file that stays: the whole wait of 5 s, then it is in the way.
      {Other::HoldsItsFile, WorkingFileClaim::InTheWay, 50},
  };
  for (const auto& c : cases) {
    SystemCallsGuard guard;
    ScratchFolder folder;
    if (c.other == Other::HoldsItsFile) folder.write("copy.bat", "");
    other = c.other;
    waits = 0;
    sys().createFile = createAsOthersLeaveIt;
    sys().sleep = [](std::uint32_t) { ++waits; };
    Failure failure;
    std::unique_ptr<FileWriter> writer;
    EXPECT_EQ(c.claim, claimWorkingFile(folder.file("copy.bat"), &writer, &failure));
    EXPECT_EQ(c.claim == WorkingFileClaim::Claimed, writer != nullptr);
    EXPECT_EQ(c.waits, waits);
  }
}

}  // namespace
}  // namespace hwsdup
