// A workspace opened at another place than the one it was made in: a copy
// of the whole tree (another drive, a git checkout). Its rows still name
// the folder it was made in ("C:\WorkSpace\ws01\motor"); what lies there is
// read at the same place under the opened workspace's folder
// ("D:\git\ws01\motor"), never at the recorded place, even when an old copy
// of the tree still stands there.
#ifndef HWSDUP_APP_MOVED_WORKSPACE_H
#define HWSDUP_APP_MOVED_WORKSPACE_H

#include "app/duplication_plan.h"
#include "text/byte_string.h"

namespace hwsdup {

// `path` at the same place under `to` when it is the folder `from` or lies
// in it, compared as Windows compares paths ("C:\WS\ws01\motor" from
// "C:\ws\WS01" to "D:\git\ws01" is "D:\git\ws01\motor"); false otherwise.
// Neither folder has a trailing separator.
bool placeUnder(const ByteString& path, const ByteString& from, const ByteString& to,
                ByteString* moved);

// Once workspaceFolder and the source are in the plan: when `recordedFolder`
// (the listing's) is another folder than workspaceFolder, fills
// recordedFolder and, for a source folder that lies in it,
// sourceFolderAsRecorded, and moves the source's folder and project file
// under workspaceFolder. A workspace that records no folder, or its own,
// leaves the plan as it is.
void readSourceWhereItIs(const ByteString& recordedFolder, DuplicationPlan* plan);

// The line that says so ("C:\WorkSpace\ws01" kMovedWorkspaceJoin
// "D:\git\ws01" kMovedWorkspaceSuffix), without line end; empty when the
// workspace was not moved.
ByteString movedWorkspaceLine(const DuplicationPlan& plan);

}  // namespace hwsdup

#endif  // HWSDUP_APP_MOVED_WORKSPACE_H
