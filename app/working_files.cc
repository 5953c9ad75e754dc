#include "app/working_files.h"

#include "platform/platform.h"

namespace hwsdup {
namespace {

constexpr int kDeleteAttempts = 3;
constexpr std::uint32_t kDeleteRetryPause = 100;

}  // namespace

void removeWorkingFile(const ByteString& path) {
  for (int attempt = 1;; ++attempt) {
    if (sys().deleteFile(path.c_str())) return;
    if (attempt == kDeleteAttempts ||
        sys().pathKind(path.c_str()) == PathKind::Missing)
      return;
    sys().sleep(kDeleteRetryPause);
  }
}

}  // namespace hwsdup
