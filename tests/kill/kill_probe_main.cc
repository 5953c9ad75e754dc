// The tool, with the process killed inside system call number K of its run
// (K is the first argument). With K = 0 nothing is killed, and the number of
// calls the run made is written to standard error at the end. Pauses are
// skipped.
#include <cstdio>
#include <cstdlib>

#include "app/run_sequence.h"
#include "platform/platform.h"
#include "tests/support/fault_injection.h"

namespace {

void reportCalls() {
  std::fprintf(stderr, "%ld\n", hwsdup::testing_support::countedCalls());
}

}  // namespace

int main(int argc, char** argv) {
  long killAt = argc > 1 ? std::atol(argv[1]) : 0;
  hwsdup::sys().sleep = [](std::uint32_t) {};
  const auto fault =
      hwsdup::testing_support::injectFault(killAt, hwsdup::testing_support::FaultAction::Kill);
  if (killAt == 0) std::atexit(reportCalls);
  hwsdup::runDialogue();
}
