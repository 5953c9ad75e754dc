#include "app/workspace_update.h"

#include "app/run_state.h"
#include "app/working_files.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "textio/channels.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kWorkspaceChannel = 1;
constexpr std::int32_t kTempChannel = 2;

std::uint32_t fileSizeOf(const ByteString& path) {
  SysHandle file = sys().createFile(path.c_str(), kGenericRead, kOpenExisting);
  if (file == kInvalidHandle) return kInvalidFilePosition;
  std::uint32_t size = sys().getFileSize(file);
  sys().closeHandle(file);
  return size;
}

bool backUpWorkspace() {
  if (!sys().copyFile(run.workspacePath.c_str(), run.backupPath.c_str(), false))
    return false;
  std::uint32_t size = fileSizeOf(run.workspacePath);
  return size != kInvalidFilePosition && size == fileSizeOf(run.backupPath);
}

// Writes the workspace with the new project line into the temporary copy.
bool writeNewWorkspace(bool* tempCreated) {
  if (!openChannel(run.workspacePath, kRead, kWorkspaceChannel)) return false;
  *tempCreated = openChannel(run.tempCopyPath, kCreateWrite, kTempChannel);
  if (!*tempCreated) return false;
  const ByteString projectLine =
      formatProjectLine({run.newName, run.newFolder, run.newProjectFile});
  bool ok = true, registered = false;
  while (readLine(kWorkspaceChannel, &run.lineText)) {
    if (findText(1, run.lineText, kInformationMarker) != 0) {
      ok = writeChannel(kTempChannel, projectLine) && ok;
      registered = true;
    }
    ok = writeChannel(kTempChannel, run.lineText) && ok;
    ok = writeChannel(kTempChannel, "\r\n") && ok;
    if (atEndOfChannel(kWorkspaceChannel) != 0) break;
  }
  // Without an "[INFORMATION]" line the project would not be listed.
  return ok && registered && atEndOfChannel(kWorkspaceChannel) != 0;
}

}  // namespace

bool updateWorkspaceFile() {
  run.tempCopyPath = run.workspaceFolder + "tmp.txt";
  run.backupPath = run.workspacePath + ".bak";
  if (!backUpWorkspace()) return false;
  bool tempCreated = false;
  bool written = writeNewWorkspace(&tempCreated);
  written = closeChannel(kTempChannel) && written;
  closeChannel(kWorkspaceChannel);
  if (written &&
      sys().moveFileReplace(run.tempCopyPath.c_str(), run.workspacePath.c_str()))
    return true;
  if (tempCreated) removeWorkingFile(run.tempCopyPath);
  return false;
}

}  // namespace hwsdup
