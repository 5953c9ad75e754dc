// Counting every system call of the live table, and making calls fail as
// the real calls fail: by number, by entry name, once or from then on, or
// as a short write.
#ifndef HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H
#define HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace hwsdup {
namespace testing_support {

enum class FaultAction {
  Fail,        // the call gives its failure result and does nothing
  Kill,        // the process is killed in the call
  ShortWrite,  // writeFile or writeConsole writes half of the bytes and says so
};

struct FaultPlan {
  // The 1-based number of the call to fail, counting only calls of
  // `callName` when that is set; 0 for none.
  long failAt = 0;
  std::string callName;
  FaultAction action = FaultAction::Fail;
  // The entry that failed at failAt fails on every later call too.
  bool persist = false;
};

// Wraps the entries of the live table as they stand: from now on calls are
// counted and fail as planned. Putting the table back is the caller's part.
void injectFault(const FaultPlan& plan);
void injectFault(long failAt, FaultAction action = FaultAction::Fail);

// Calls counted since injectFault, all of them and by entry name.
long countedCalls();
const std::map<std::string, long>& countedCallsByName();
// The entry that failed first, or an empty string, and the handle it was
// given when its first argument is one.
std::string failedCall();
SysHandle failedHandle();
// The paths the failing calls were working on: their path arguments, or
// the paths their file handles were opened with. Empty for calls on no
// file.
const std::vector<std::string>& failedPaths();

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H
