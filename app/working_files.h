// The files a run makes for itself, the channels it reads and writes them
// on, and how it takes and gives them back.
//
// "copy.bat" (in the current folder) and "tmp.txt" (beside the workspace)
// are lock files: a run creates them only when they do not exist, and
// removes only the ones it created. While "tmp.txt" exists, one run is
// reading, backing up and replacing the workspace.
#ifndef HWSDUP_APP_WORKING_FILES_H
#define HWSDUP_APP_WORKING_FILES_H

#include <cstdint>

#include "text/byte_string.h"

namespace hwsdup {

inline const ByteString kBatchFileName = "copy.bat";
inline const ByteString kTempFileName = "tmp.txt";
// The backup is the workspace path followed by ".bak". It is written under
// the second name first and renamed into place once complete.
inline const ByteString kBackupSuffix = ".bak";
inline const ByteString kBackupDraftSuffix = ".bak.new";

// Every phase reads on channel 1 and writes on channel 2; the batch file
// goes out on channel 1 too.
constexpr std::int32_t kInputChannel = 1;
constexpr std::int32_t kOutputChannel = 2;
constexpr std::int32_t kBatchChannel = kInputChannel;

// How long a run waits for a lock file that another run holds.
constexpr std::uint32_t kLockWaitStep = 100;
constexpr int kLockWaitSteps = 50;

// Creates `path` on the channel for writing, only if it does not exist.
// When it exists (another run may hold it), tries again every 100 ms for
// up to 5 s. False, with the channel closed, when the file could not be
// created; an existing file is left as it is.
bool claimWorkingFile(const ByteString& path, std::int32_t channel);

// Deletes a working file, trying again after a short pause when the system
// refuses while the file is still there (a virus scanner may hold a new
// file for a moment). True when the file is gone.
bool removeWorkingFile(const ByteString& path);

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKING_FILES_H
