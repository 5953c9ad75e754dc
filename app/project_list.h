// Reading the workspace's project list.
//
// A workspace file lists its projects between a line holding "[PROJECTS]" and
// one holding "[INFORMATION]". A project line is
//   "name" "folder" "project file" 0
// with the rest of the line after the third value never read.
#ifndef HWSDUP_APP_PROJECT_LIST_H
#define HWSDUP_APP_PROJECT_LIST_H

#include "app/run_state.h"

namespace hwsdup {

// The lines that open and close the project section.
inline const ByteString kProjectsMarker = "[PROJECTS]";
inline const ByteString kInformationMarker = "[INFORMATION]";

// The first three double-quoted values of a project line. A value without
// its closing double quote runs to the end of the line; values still
// missing are empty.
ProjectEntry parseProjectLine(const ByteString& line);

// Reads the workspace file, fills rows 1 to 20 of the project table and
// prints each project as "number : name". A missing workspace lists
// nothing; false when the workspace is there but could not be read to its
// end.
bool listWorkspaceProjects();

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_LIST_H
