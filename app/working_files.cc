#include "app/working_files.h"

#include "platform/platform.h"
#include "textio/channels.h"

namespace hwsdup {
namespace {

constexpr int kDeleteAttempts = 3;
constexpr std::uint32_t kDeleteRetryPause = 100;

}  // namespace

bool claimWorkingFile(const ByteString& path, std::int32_t channel) {
  for (int step = 0;; ++step) {
    if (openChannel(path, kCreateExclusive, channel)) return true;
    closeChannel(channel);
    // Only a file that is there is worth waiting for; a folder that cannot
    // be written to stays so.
    if (step == kLockWaitSteps ||
        sys().pathKind(path.c_str()) == PathKind::Missing)
      return false;
    sys().sleep(kLockWaitStep);
  }
}

bool removeWorkingFile(const ByteString& path) {
  for (int attempt = 1;; ++attempt) {
    if (sys().deleteFile(path.c_str())) return true;
    if (sys().pathKind(path.c_str()) == PathKind::Missing) return true;
    if (attempt == kDeleteAttempts) return false;
    sys().sleep(kDeleteRetryPause);
  }
}

}  // namespace hwsdup
