#include "app/workspace_update.h"

#include <memory>

#include "app/working_files.h"
#include "app/workspace_sections.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "textio/file_writer.h"
#include "textio/line_end.h"

namespace hwsdup {
namespace {

constexpr std::uint32_t kReplaceDurably = kMoveReplaceExisting | kMoveWriteThrough;

// Whether the draft is as long as the workspace and on the medium.
bool draftComplete(const ByteString& workspace, const ByteString& draft, Failure* failure) {
  const std::uint32_t size = fileSizeOf(workspace);
  if (size == kInvalidFilePosition) return fail(workspace, failure);
  const std::uint32_t draftSize = fileSizeOf(draft);
  if (draftSize == kInvalidFilePosition) return fail(draft, failure);
  if (draftSize != size) return fail(draft, kReasonSizeDiffers, failure);
  std::size_t failedAt = 0;
  if (!sys().flushFiles({draft}, &failedAt)) return fail(draft, failure);
  return true;
}

// The backup, complete or not at all: the copy goes to the draft, which
// must be as long as the workspace and on the medium before it takes the
// backup's name.
bool refreshBackup(const DuplicationPlan& plan, Failure* failure) {
  const ByteString& workspace = plan.workspacePath;
  const ByteString& draft = plan.working.backupDraft;
  // A draft that is there already was left by an interrupted run; it is
  // named, not touched.
  if (sys().pathKind(draft.c_str()) != PathKind::Missing)
    return fail(draft, kReasonInTheWay, failure);
  if (!sys().copyFile(workspace.c_str(), draft.c_str(), true)) {
    fail(draft, failure);
    // The end that failed is named: the workspace when it cannot be read
    // (another program may hold it), else the draft.
    readableNow(workspace, failure);
    removeMadeFile(draft);
    return false;
  }
  if (draftComplete(workspace, draft, failure)) {
    if (sys().moveFileReplace(draft.c_str(), plan.working.backup.c_str(), kReplaceDurably))
      return true;
    fail(plan.working.backup, failure);
  }
  removeMadeFile(draft);
  return false;
}

// Writes the workspace with the new project line into the temporary copy,
// in front of the line that closed the project section the listing read.
// The workspace is read as it is now, under the lock: projects other runs
// registered meanwhile stay.
bool writeNewWorkspace(const DuplicationPlan& plan, FileWriter& temp, Failure* failure) {
  const ByteString projectLine = newProjectLine(plan);
  const char* const lineEnd = lineEndBytes(plan.workspaceLineEnd);
  bool registered = false;
  auto copyLine = [&](const WorkspaceLine& line) {
    if (line.kind == WorkspaceLineKind::SectionEnd && line.section == plan.projectSection) {
      temp.write(projectLine);
      registered = true;
    }
    return temp.write(line.text) && temp.write(lineEnd);
  };
  const bool readToEnd = walkWorkspace(plan.workspacePath, copyLine, failure);
  bool written = temp.flush();
  written = temp.close() && written;
  if (!written) return failWithSystemError(plan.working.tempCopy, temp.error(), failure);
  if (!readToEnd) return false;
  // Without the section's end the project would not be listed.
  if (!registered) return fail(plan.workspacePath, kReasonNoSectionEnd, failure);
  return true;
}

// Puts the temporary copy in the workspace's place. Another run may be
// reading the workspace just then (its listing): the replacement is tried
// again for a while, as for a lock file.
bool replaceWorkspace(const DuplicationPlan& plan, Failure* failure) {
  const ByteString& workspace = plan.workspacePath;
  const ByteString& temp = plan.working.tempCopy;
  auto replace = [&] {
    if (sys().moveFileReplace(temp.c_str(), workspace.c_str(), kReplaceDurably)) return true;
    // A move that took place but could not make its new name durable: the
    // workspace lists the copy now, and taking the copy back would leave it
    // listing a missing folder.
    if (sys().pathKind(temp.c_str()) == PathKind::Missing) return true;
    fail(workspace, failure);
    return false;
  };
  auto worthWaiting = [&] { return !sys().isReadOnly(workspace.c_str()); };
  return retryWhileHeld(replace, worthWaiting);
}

}  // namespace

bool updateWorkspaceFile(const DuplicationPlan& plan, Failure* failure) {
  std::unique_ptr<FileWriter> temp;
  if (claimWorkingFile(plan.working.tempCopy, &temp, failure) != WorkingFileClaim::Claimed)
    return false;
  bool done = refreshBackup(plan, failure) && writeNewWorkspace(plan, *temp, failure);
  temp.reset();
  done = done && replaceWorkspace(plan, failure);
  if (!done) removeMadeFile(plan.working.tempCopy);
  return done;
}

}  // namespace hwsdup
