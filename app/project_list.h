// Reading the workspace's project list (the format: workspace_format.h).
#ifndef HWSDUP_APP_PROJECT_LIST_H
#define HWSDUP_APP_PROJECT_LIST_H

#include "app/run_state.h"

namespace hwsdup {

// Reads the workspace file, fills the project table with every project of
// its project section and prints each as "number : name".
//
// Run state: reads workspacePath. Fills projectTable, projectCount,
// listedNames (the names of every section, for the name check),
// projectSectionNumber and projectSectionClosed; leaves the last line read
// in lineText.
// A missing workspace lists
// nothing; false when the workspace is there but could not be read to its
// end.
bool listWorkspaceProjects();

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_LIST_H
