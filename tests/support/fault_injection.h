// Counting every system call of the live table, and making one of them fail
// as the real call fails.
#ifndef HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H
#define HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H

#include <string>

#include "platform/platform.h"

namespace hwsdup {
namespace testing_support {

enum class FaultAction {
  Fail,  // the call gives its failure result and does nothing
  Kill,  // the process is killed in the call
};

// Wraps the entries of the live table as they stand: from now on calls are
// counted, and call number `failAt` (1-based; 0 for none) fails. Putting
// the table back is the caller's part.
void injectFault(long failAt, FaultAction action = FaultAction::Fail);

// Calls counted since injectFault.
long countedCalls();
// The entry that failed, or an empty string, and the handle it was given.
std::string failedCall();
SysHandle failedHandle();

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_FAULT_INJECTION_H
