// Counting every system call of the live table, and making calls fail as
// the real calls fail: by number, by entry name, once or from then on, or
// as a short write.
#ifndef HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H
#define HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H

#include <cstdint>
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
  // When set, only calls on this path count: calls with it as an argument,
  // on a handle opened with it, or on a folder's entry of that path (the
  // folder, its separator and the entry's shown name).
  std::string path = {};
  // The error a failed call leaves (lastSystemError); 0 for the one the
  // real call would most likely give (plausibleError).
  std::uint32_t error = 0;
};

// Errors as this system numbers them (Win32 error codes, errno natively).
extern const std::uint32_t kAccessDenied;
extern const std::uint32_t kSharingViolation;
extern const std::uint32_t kDiskFull;
extern const std::uint32_t kReadFault;
extern const std::uint32_t kFileNotFound;
// The error a failing call of the entry would most likely give: a full
// disk for a write, flush or close, a read fault for a read, access denied
// for the rest.
std::uint32_t plausibleError(const std::string& callName);

// Puts the live table back as it was before the fault was injected, when
// it goes out of scope.
class [[nodiscard]] FaultGuard {
 public:
  explicit FaultGuard(const SystemCalls& before) : before_(before) {}
  FaultGuard(FaultGuard&& other) : before_(other.before_), armed_(other.armed_) {
    other.armed_ = false;
  }
  FaultGuard& operator=(FaultGuard&&) = delete;
  ~FaultGuard() {
    if (armed_) sys() = before_;
  }

 private:
  SystemCalls before_;
  bool armed_ = true;
};

// Wraps the entries of the live table as they stand: while the guard lives,
// calls are counted and fail as planned, each leaving its error for
// lastSystemError. A call name that is no entry of the table stops the
// test program.
FaultGuard injectFault(const FaultPlan& plan);
FaultGuard injectFault(long failAt, FaultAction action = FaultAction::Fail);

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
