#include "app/workspace_update.h"

#include "app/run_state.h"
#include "app/working_files.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kWorkspaceChannel = kInputChannel;
constexpr std::int32_t kTempChannel = kOutputChannel;
constexpr std::uint32_t kReplaceDurably = kMoveReplaceExisting | kMoveWriteThrough;

bool fail(const ByteString& path, ByteString* failedPath) {
  *failedPath = path;
  return false;
}

std::uint32_t fileSizeOf(const ByteString& path) {
  SysHandle file = sys().createFile(path.c_str(), kGenericRead, kOpenExisting);
  if (file == kInvalidHandle) return kInvalidFilePosition;
  std::uint32_t size = sys().getFileSize(file);
  sys().closeHandle(file);
  return size;
}

// The backup, complete or not at all: the copy goes to the draft, which
// must be as long as the workspace and on the medium before it takes the
// backup's name.
bool refreshBackup(ByteString* failedPath) {
  // A draft that is there already was left by an interrupted run; it is
  // named, not touched.
  if (sys().pathKind(run.backupDraftPath.c_str()) != PathKind::Missing)
    return fail(run.backupDraftPath, failedPath);
  if (!sys().copyFile(run.workspacePath.c_str(), run.backupDraftPath.c_str(), true)) {
    removeWorkingFile(run.backupDraftPath);
    return fail(run.backupDraftPath, failedPath);
  }
  std::uint32_t size = fileSizeOf(run.workspacePath);
  bool complete = size != kInvalidFilePosition;
  const ByteString* failed = complete ? &run.backupDraftPath : &run.workspacePath;
  std::size_t failedAt = 0;
  complete = complete && size == fileSizeOf(run.backupDraftPath) &&
             sys().flushFiles({run.backupDraftPath}, &failedAt);
  if (complete) {
    if (sys().moveFileReplace(run.backupDraftPath.c_str(), run.backupPath.c_str(),
                              kReplaceDurably))
      return true;
    failed = &run.backupPath;
  }
  removeWorkingFile(run.backupDraftPath);
  return fail(*failed, failedPath);
}

// Writes the workspace with the new project line into the temporary copy,
// in front of the line that closed the project section the listing read.
// The workspace is read as it is now, under the lock: projects other runs
// registered meanwhile stay.
bool writeNewWorkspace(ByteString* failedPath) {
  if (!openChannel(run.workspacePath, kRead, kWorkspaceChannel))
    return fail(run.workspacePath, failedPath);
  const ByteString projectLine =
      formatProjectLine({run.newName, run.newFolder, run.newProjectFile});
  bool written = true, registered = false, inSection = false;
  std::int32_t sectionsSeen = 0;
  while (written && readLine(kWorkspaceChannel, &run.lineText)) {
    if (findText(1, run.lineText, kProjectsMarker) != 0) {
      inSection = ++sectionsSeen == run.projectSectionNumber;
    } else if (inSection && findText(1, run.lineText, kInformationMarker) != 0) {
      inSection = false;
      written = writeChannel(kTempChannel, projectLine);
      registered = true;
    }
    written = written && writeChannel(kTempChannel, run.lineText) &&
              writeChannel(kTempChannel, "\r\n");
    if (atEndOfChannel(kWorkspaceChannel) != 0) break;
  }
  bool readToEnd = atEndOfChannel(kWorkspaceChannel) != 0;
  written = written && flushChannel(kTempChannel);
  written = closeChannel(kTempChannel) && written;
  closeChannel(kWorkspaceChannel);
  if (!written) return fail(run.tempCopyPath, failedPath);
  // Without the section's end the project would not be listed.
  if (!readToEnd || !registered) return fail(run.workspacePath, failedPath);
  return true;
}

// Puts the temporary copy in the workspace's place. Another run may be
// reading the workspace just then (its listing): the replacement is tried
// again for a while, as for a lock file.
bool replaceWorkspace() {
  for (int step = 0;; ++step) {
    if (sys().moveFileReplace(run.tempCopyPath.c_str(), run.workspacePath.c_str(),
                              kReplaceDurably))
      return true;
    // A move that took place but could not make its new name durable: the
    // workspace lists the copy now, and taking the copy back would leave it
    // listing a missing folder.
    if (sys().pathKind(run.tempCopyPath.c_str()) == PathKind::Missing) return true;
    if (step == kLockWaitSteps || sys().isReadOnly(run.workspacePath.c_str())) return false;
    sys().sleep(kLockWaitStep);
  }
}

}  // namespace

bool updateWorkspaceFile(ByteString* failedPath) {
  if (!claimWorkingFile(run.tempCopyPath, kTempChannel))
    return fail(run.tempCopyPath, failedPath);
  bool done = refreshBackup(failedPath) && writeNewWorkspace(failedPath);
  closeChannel(kTempChannel);
  if (done && !replaceWorkspace()) done = fail(run.workspacePath, failedPath);
  if (!done) removeWorkingFile(run.tempCopyPath);
  return done;
}

}  // namespace hwsdup
