#include "platform/platform.h"

namespace hwsdup {

SystemCalls& sys() {
  static SystemCalls live = nativeSystemCalls();
  return live;
}

}  // namespace hwsdup
