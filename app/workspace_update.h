// Registering the new project in the workspace file.
//
// While the run holds "tmp.txt" beside the workspace (created only if it
// does not exist: the workspace's lock), it refreshes the backup (written
// under a draft name, flushed and renamed to the workspace path followed by
// ".bak"), writes the workspace with the new project line into "tmp.txt",
// flushes it and puts it in the workspace's place in one step. So the
// workspace and its backup always hold either their old bytes or their
// complete new bytes, also after a power loss, and two runs never interleave.
#ifndef HWSDUP_APP_WORKSPACE_UPDATE_H
#define HWSDUP_APP_WORKSPACE_UPDATE_H

#include "app/duplication_plan.h"
#include "app/phase_failure.h"

namespace hwsdup {

// Puts the plan's new project line into its workspace, in front of the
// line that closes the plan's project section. True when the workspace
// lists the new project. On failure the workspace keeps its old bytes,
// "tmp.txt" and the backup draft are gone, and `failure` names the path
// that failed and why.
bool updateWorkspaceFile(const DuplicationPlan& plan, Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKSPACE_UPDATE_H
