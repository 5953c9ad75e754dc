// The files a run makes for itself, and how it takes and gives them back.
//
// "copy.bat" (in the current folder, or in the user's temporary folder when
// the current one cannot be written) and "tmp.txt" (beside the workspace)
// are lock files: a run creates them only when they do not exist, and
// removes only the ones it created. While "tmp.txt" exists, one run is
// reading, backing up and replacing the workspace.
#ifndef HWSDUP_APP_WORKING_FILES_H
#define HWSDUP_APP_WORKING_FILES_H

#include <cstdint>
#include <functional>
#include <memory>

#include "app/phase_failure.h"
#include "platform/platform.h"
#include "text/byte_string.h"
#include "textio/file_writer.h"

namespace hwsdup {

inline const ByteString kBatchFileName = "copy.bat";
inline const ByteString kTempFileName = "tmp.txt";
// The backup is the workspace path followed by ".bak". It is written under
// the second name first and renamed into place once complete.
inline const ByteString kBackupSuffix = ".bak";
inline const ByteString kBackupDraftSuffix = ".bak.new";

// How long a run waits for a lock file that another run holds: every
// 100 ms for up to 5 s.
constexpr std::uint32_t kLockWaitStep = 100;
constexpr int kLockWaitSteps = 50;

// Tries `attempt` again every 100 ms for up to 5 s, as long as
// `worthWaiting` says that what stands in its way may go (another run
// holding a file). True once an attempt succeeds.
bool retryWhileHeld(const std::function<bool()>& attempt,
                    const std::function<bool()>& worthWaiting);

// Creates `path` for writing, only if it does not exist, and gives its
// writer. When it exists (another run may hold it), tries again for up to
// 5 s. InTheWay: the file is still there, and is left as it is. Failed:
// the file could not be created (its folder cannot be written, say).
// Either way `failure` names the path and why.
enum class WorkingFileClaim { Claimed, InTheWay, Failed };
WorkingFileClaim claimWorkingFile(const ByteString& path, std::unique_ptr<FileWriter>* writer,
                                  Failure* failure);

// The size of the file at `path`, or kInvalidFilePosition when it cannot
// be opened to read.
std::uint32_t fileSizeOf(const ByteString& path);

// Whether `path` can be opened to read just now; otherwise `failure` names
// it with the system's reason (another program holds it, say).
bool readableNow(const ByteString& path, Failure* failure);

// Deletes a file the run made (a working file, or one of the new project's
// files when they are taken back), trying again after a short pause when
// the system refuses while the file is still there (a virus scanner may
// hold a new file for a moment). True when the file is gone; otherwise
// `failure`, when given, names it and why.
bool removeMadeFile(const ByteString& path, Failure* failure = nullptr);
// The same for an entry of `folder` as a listing gave it, deleted by its
// exact name; `failure` names it by the name it is shown under.
bool removeMadeEntry(const ByteString& folder, const FolderEntry& entry,
                     Failure* failure = nullptr);

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKING_FILES_H
