#include "tests/support/fault_injection.h"

#include <csignal>
#include <cstdlib>

namespace hwsdup {
namespace testing_support {
namespace {

SystemCalls inner;
FaultPlan plan;
long callCount = 0;
long matchingCount = 0;
std::map<std::string, long> callsByName;
std::string failedName;
SysHandle failedOn = kInvalidHandle;

enum class Verdict { Pass, Fail, ShortWrite };

// Counts one call and says what it is to do.
Verdict decide(const char* name) {
  ++callCount;
  ++callsByName[name];
  if (!plan.callName.empty() && plan.callName != name) return Verdict::Pass;
  ++matchingCount;
  bool hit = plan.failAt > 0 && (plan.persist ? matchingCount >= plan.failAt
                                              : matchingCount == plan.failAt);
  if (!hit) return Verdict::Pass;
  if (failedName.empty()) failedName = name;
  switch (plan.action) {
    case FaultAction::Kill:
#ifdef SIGKILL
      std::raise(SIGKILL);
#endif
      std::_Exit(137);
    case FaultAction::ShortWrite:
      return Verdict::ShortWrite;
    case FaultAction::Fail:
      break;
  }
  return Verdict::Fail;
}

// A failed call leaves its outputs as the real failing call does: nothing
// read, no process, no entries.
template <class T>
void clearOutput(T&&) {}
void clearOutput(std::uint32_t* out) { *out = 0; }
void clearOutput(SysHandle* out) { *out = kInvalidHandle; }
void clearOutput(std::vector<FolderEntry>* out) { out->clear(); }
void clearOutput(std::string* out) { out->clear(); }
template <class... Args>
void clearOutputs(Args... args) {
  (clearOutput(args), ...);
}

template <class T>
void noteHandle(T) {}
void noteHandle(SysHandle handle) { failedOn = handle; }
template <class First, class... Rest>
void noteFirstHandle(First first, Rest...) {
  noteHandle(first);
}
inline void noteFirstHandle() {}

namespace wrapped {

#define HWSDUP_WRAP_Fallible(result, name, parameters, arguments, failure) \
  result name parameters {                                                  \
    if (decide(#name) == Verdict::Pass) return inner.name arguments;        \
    noteFirstHandle arguments;                                              \
    clearOutputs arguments;                                                 \
    return failure;                                                         \
  }
#define HWSDUP_WRAP_Infallible(result, name, parameters, arguments, failure)
#define HWSDUP_WRAP(kind, result, name, parameters, arguments, failure) \
  HWSDUP_WRAP_##kind(result, name, parameters, arguments, failure)
HWSDUP_SYSTEM_CALLS(HWSDUP_WRAP)
#undef HWSDUP_WRAP
#undef HWSDUP_WRAP_Infallible
#undef HWSDUP_WRAP_Fallible

// A write may also come up short: half the bytes reach the file, and the
// call says so.
bool writeFileWithShortWrites(SysHandle handle, const void* data,
                              std::uint32_t count, std::uint32_t* done) {
  switch (decide("writeFile")) {
    case Verdict::Pass:
      return inner.writeFile(handle, data, count, done);
    case Verdict::ShortWrite:
      failedOn = handle;
      return inner.writeFile(handle, data, count / 2, done);
    case Verdict::Fail:
      break;
  }
  failedOn = handle;
  *done = 0;
  return false;
}

// A close that reports failure has still given the handle up.
bool closeHandleThatReleases(SysHandle handle) {
  bool failing = decide("closeHandle") != Verdict::Pass;
  bool closed = inner.closeHandle(handle);
  return closed && !failing;
}

}  // namespace wrapped
}  // namespace

void injectFault(const FaultPlan& wanted) {
  SystemCalls& live = sys();
  inner = live;
  plan = wanted;
  callCount = 0;
  matchingCount = 0;
  callsByName.clear();
  failedName.clear();
  failedOn = kInvalidHandle;
#define HWSDUP_INSTALL_Fallible(name) live.name = wrapped::name;
#define HWSDUP_INSTALL_Infallible(name)
#define HWSDUP_INSTALL(kind, result, name, parameters, arguments, failure) \
  HWSDUP_INSTALL_##kind(name)
  HWSDUP_SYSTEM_CALLS(HWSDUP_INSTALL)
#undef HWSDUP_INSTALL
#undef HWSDUP_INSTALL_Infallible
#undef HWSDUP_INSTALL_Fallible
  live.writeFile = wrapped::writeFileWithShortWrites;
  live.closeHandle = wrapped::closeHandleThatReleases;
}

void injectFault(long failAt, FaultAction action) {
  FaultPlan wanted;
  wanted.failAt = failAt;
  wanted.action = action;
  injectFault(wanted);
}

long countedCalls() { return callCount; }
const std::map<std::string, long>& countedCallsByName() { return callsByName; }
std::string failedCall() { return failedName; }
SysHandle failedHandle() { return failedOn; }

}  // namespace testing_support
}  // namespace hwsdup
