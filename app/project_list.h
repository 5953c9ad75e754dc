// Reading the workspace's project list (the format: workspace_format.h).
#ifndef HWSDUP_APP_PROJECT_LIST_H
#define HWSDUP_APP_PROJECT_LIST_H

#include "app/run_state.h"

namespace hwsdup {

// Reads the workspace file, fills rows 1 to 20 of the project table, prints
// each project as "number : name" and notes the line that closed the
// project section (projectSectionEndLine). False when the workspace could
// not be opened or read to its end.
bool listWorkspaceProjects();

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_LIST_H
