/*
 * Redirects a plan's source paths from the folder the workspace records to the one it was opened
 * in. readSourceWhereItIs needs workspaceFolder and source filled in first; the recordedFolder it
 * sets is what later makes movedWorkspaceLine give a text.
 */
#include "app/moved_workspace.h"

#include "app/path_rules.h"
#include "text/messages.h"

namespace hwsdup {
namespace {

// The folder without any separator at its end, a root's too ("C:\" is
// "C:"), as the start of the paths in it.
ByteString asPrefix(const ByteString& folder) {
  if (folder.empty() || !isSeparatorAt(folder, folder.size() - 1)) return folder;
  return folder.substr(0, folder.size() - 1);
}

}  // namespace

bool placeUnder(const ByteString& path, const ByteString& from, const ByteString& to,
                ByteString* moved) {
  const std::size_t n = from.size();
  if (n == 0 || path.size() < n || !samePathAsWindows(path.substr(0, n), from)) return false;
  if (path.size() > n && !isSeparatorAt(path, n)) return false;  // motor_lib for motor
  *moved = to + path.substr(n);
  return true;
}

void readSourceWhereItIs(const ByteString& recordedFolder, DuplicationPlan* plan) {
  const ByteString from = asPrefix(recordedFolder);
  const ByteString to = asPrefix(plan->workspaceFolder);
  // Both sides have lost their end separator, so "D:\ws01\" and "D:\ws01" count as no move.
  if (from.empty() || samePathAsWindows(from, to)) return;
  plan->recordedFolder = recordedFolder;
  ProjectEntry& source = plan->source;
  ByteString moved;
  if (placeUnder(source.folder, from, to, &moved)) {
    // Saved before the next line overwrites the recorded form.
    plan->sourceFolderAsRecorded = source.folder;
    source.folder = moved;
  }
  // Tested apart from the folder, as either path may lie outside the recorded folder and then
  // stays as it is.
  if (placeUnder(source.projectFile, from, to, &moved)) source.projectFile = moved;
}

ByteString movedWorkspaceLine(const DuplicationPlan& plan) {
  if (plan.recordedFolder.empty()) return "";
  return plan.recordedFolder + kMovedWorkspaceJoin +
         withoutTrailingSeparator(plan.workspaceFolder) + kMovedWorkspaceSuffix;
}

}  // namespace hwsdup
