/*
 * Expands the call list into names and holds the one mutable call table.
 */
#include "platform/platform.h"

namespace hwsdup {

#define HWSDUP_CALL_NAME(kind, result, name, parameters, arguments, failure) \
  #name,
const char* const kSystemCallNames[] = {HWSDUP_SYSTEM_CALLS(HWSDUP_CALL_NAME)};
#undef HWSDUP_CALL_NAME
const int kSystemCallCount =
    static_cast<int>(sizeof kSystemCallNames / sizeof kSystemCallNames[0]);

SystemCalls& sys() {
  // A copy, made on first use, so replaced entries leave nativeSystemCalls() unchanged.
  static SystemCalls live = nativeSystemCalls();
  return live;
}

}  // namespace hwsdup
