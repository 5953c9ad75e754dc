// Registering the new project in the workspace file.
//
// The workspace is backed up to its path followed by ".bak", the new content
// is written to "tmp.txt" beside it, and "tmp.txt" then replaces the
// workspace in one step, so the workspace file always holds either its old
// bytes or its complete new bytes.
#ifndef HWSDUP_APP_WORKSPACE_UPDATE_H
#define HWSDUP_APP_WORKSPACE_UPDATE_H

#include "text/byte_string.h"

namespace hwsdup {

// True when the workspace lists the new project. On failure the workspace
// keeps its old bytes and "tmp.txt" is gone.
bool updateWorkspaceFile();

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKSPACE_UPDATE_H
