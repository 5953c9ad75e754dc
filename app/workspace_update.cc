#include "app/workspace_update.h"

#include "app/run_state.h"
#include "app/working_files.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kWorkspaceChannel = 1;
constexpr std::int32_t kTempChannel = 2;
constexpr std::uint32_t kReplaceDurably = kMoveReplaceExisting | kMoveWriteThrough;

// Whether the draft is as long as the workspace and on the medium.
bool draftComplete(Failure* failure) {
  const std::uint32_t size = fileSizeOf(run.workspacePath);
  if (size == kInvalidFilePosition) return fail(run.workspacePath, failure);
  const std::uint32_t draftSize = fileSizeOf(run.backupDraftPath);
  if (draftSize == kInvalidFilePosition) return fail(run.backupDraftPath, failure);
  if (draftSize != size) return fail(run.backupDraftPath, kReasonSizeDiffers, failure);
  std::size_t failedAt = 0;
  if (!sys().flushFiles({run.backupDraftPath}, &failedAt)) return fail(run.backupDraftPath, failure);
  return true;
}

// The backup, complete or not at all: the copy goes to the draft, which
// must be as long as the workspace and on the medium before it takes the
// backup's name.
bool refreshBackup(Failure* failure) {
  // A draft that is there already was left by an interrupted run; it is
  // named, not touched.
  if (sys().pathKind(run.backupDraftPath.c_str()) != PathKind::Missing)
    return fail(run.backupDraftPath, kReasonInTheWay, failure);
  if (!sys().copyFile(run.workspacePath.c_str(), run.backupDraftPath.c_str(), true)) {
    fail(run.backupDraftPath, failure);
    // The end that failed is named: the workspace when it cannot be read
    // (another program may hold it), else the draft.
    readableNow(run.workspacePath, failure);
    removeMadeFile(run.backupDraftPath);
    return false;
  }
  if (draftComplete(failure)) {
    if (sys().moveFileReplace(run.backupDraftPath.c_str(), run.backupPath.c_str(),
                              kReplaceDurably))
      return true;
    fail(run.backupPath, failure);
  }
  removeMadeFile(run.backupDraftPath);
  return false;
}

// Writes the workspace with the new project line into the temporary copy,
// in front of the line that closed the project section the listing read.
// The workspace is read as it is now, under the lock: projects other runs
// registered meanwhile stay.
bool writeNewWorkspace(Failure* failure) {
  if (!openChannel(run.workspacePath, kRead, kWorkspaceChannel))
    return fail(run.workspacePath, failure);
  const ByteString projectLine =
      formatProjectLine({run.newName, run.newFolder, run.newProjectFile});
  bool written = true, registered = false, inSection = false;
  std::int32_t sectionsSeen = 0;
  while (written && readLine(kWorkspaceChannel, &run.lineText)) {
    if (isMarkerLine(run.lineText, kProjectsMarker)) {
      inSection = ++sectionsSeen == run.projectSectionNumber;
    } else if (inSection && isMarkerLine(run.lineText, kInformationMarker)) {
      inSection = false;
      written = writeChannel(kTempChannel, projectLine);
      registered = true;
    }
    written = written && writeChannel(kTempChannel, run.lineText) &&
              writeChannel(kTempChannel, "\r\n");
    if (atEndOfChannel(kWorkspaceChannel) != 0) break;
  }
  bool readToEnd = atEndOfChannel(kWorkspaceChannel) != 0;
  if (!readToEnd) fail(run.workspacePath, failure);
  written = written && flushChannel(kTempChannel);
  written = closeChannel(kTempChannel) && written;
  if (!written) fail(run.tempCopyPath, failure);
  closeChannel(kWorkspaceChannel);
  if (!written || !readToEnd) return false;
  // Without the section's end the project would not be listed.
  if (!registered) return fail(run.workspacePath, kReasonNoSectionEnd, failure);
  return true;
}

// Puts the temporary copy in the workspace's place. Another run may be
// reading the workspace just then (its listing): the replacement is tried
// again for a while, as for a lock file.
bool replaceWorkspace(Failure* failure) {
  auto replace = [failure] {
    if (sys().moveFileReplace(run.tempCopyPath.c_str(), run.workspacePath.c_str(),
                              kReplaceDurably))
      return true;
    // A move that took place but could not make its new name durable: the
    // workspace lists the copy now, and taking the copy back would leave it
    // listing a missing folder.
    if (sys().pathKind(run.tempCopyPath.c_str()) == PathKind::Missing) return true;
    fail(run.workspacePath, failure);
    return false;
  };
  auto worthWaiting = [] { return !sys().isReadOnly(run.workspacePath.c_str()); };
  return retryWhileHeld(replace, worthWaiting);
}

}  // namespace

bool updateWorkspaceFile(Failure* failure) {
  if (claimWorkingFile(run.tempCopyPath, kTempChannel, failure) != WorkingFileClaim::Claimed)
    return false;
  bool done = refreshBackup(failure) && writeNewWorkspace(failure);
  closeChannel(kTempChannel);
  done = done && replaceWorkspace(failure);
  if (!done) removeMadeFile(run.tempCopyPath);
  return done;
}

}  // namespace hwsdup
