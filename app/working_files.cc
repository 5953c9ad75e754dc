#include "app/working_files.h"

#include "app/path_rules.h"
#include "platform/platform.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

constexpr int kDeleteAttempts = 3;
constexpr int kTriesWhenMissing = 3;
constexpr std::uint32_t kDeleteRetryPause = 100;

}  // namespace

bool retryWhileHeld(const std::function<bool()>& attempt,
                    const std::function<bool()>& worthWaiting) {
  for (int step = 0;; ++step) {
    if (attempt()) return true;
    if (step == kLockWaitSteps || !worthWaiting()) return false;
    sys().sleep(kLockWaitStep);
  }
}

WorkingFileClaim claimWorkingFile(const ByteString& path, std::unique_ptr<FileWriter>* writer,
                                  Failure* failure) {
  bool inTheWay = false;
  auto create = [&] {
    writer->reset(new FileWriter(path, FileWriter::Create::OnlyNew));
    if ((*writer)->isOpen()) return true;
    failWithSystemError(path, (*writer)->error(), failure);
    writer->reset();
    return false;
  };
  // Only a file that is there is worth waiting for; a folder that cannot
  // be written to stays so. A file missing right after a create that
  // failed may have been another run's, removed in between: the create is
  // tried again, a few times only, since a folder that refuses the file
  // leaves it missing too.
  int missingAfterFailure = 0;
  auto held = [&] {
    inTheWay = sys().pathKind(path.c_str()) != PathKind::Missing;
    return inTheWay || ++missingAfterFailure < kTriesWhenMissing;
  };
  if (retryWhileHeld(create, held)) return WorkingFileClaim::Claimed;
  if (!inTheWay) return WorkingFileClaim::Failed;
  fail(path, kReasonInTheWay, failure);
  return WorkingFileClaim::InTheWay;
}

std::uint32_t fileSizeOf(const ByteString& path) {
  SysHandle file = sys().createFile(path.c_str(), kGenericRead, kOpenExisting);
  if (file == kInvalidHandle) return kInvalidFilePosition;
  std::uint32_t size = sys().getFileSize(file);
  sys().closeHandle(file);
  return size;
}

bool readableNow(const ByteString& path, Failure* failure) {
  SysHandle file = sys().createFile(path.c_str(), kGenericRead, kOpenExisting);
  if (file == kInvalidHandle) return fail(path, failure);
  sys().closeHandle(file);
  return true;
}

namespace {

// Tries `remove` a few times, a short pause apart, until `gone` says the
// file is no more; `path` names it.
bool removeWithRetries(const std::function<bool()>& remove, const std::function<bool()>& gone,
                       const ByteString& path, Failure* failure) {
  Failure refused;
  for (int attempt = 1;; ++attempt) {
    if (remove()) return true;
    fail(path, &refused);
    if (gone()) return true;
    if (attempt == kDeleteAttempts) break;
    sys().sleep(kDeleteRetryPause);
  }
  if (failure) *failure = refused;
  return false;
}

}  // namespace

bool removeMadeFile(const ByteString& path, Failure* failure) {
  return removeWithRetries([&] { return sys().deleteFile(path.c_str()); },
                           [&] { return sys().pathKind(path.c_str()) == PathKind::Missing; },
                           path, failure);
}

bool removeMadeEntry(const ByteString& folder, const FolderEntry& entry, Failure* failure) {
  // The delete itself tells an entry that is gone.
  return removeWithRetries([&] { return sys().deleteFolderEntry(folder.c_str(), entry); },
                           [] { return false; }, folder + separatorUsedBy(folder) + entry.name,
                           failure);
}

}  // namespace hwsdup
