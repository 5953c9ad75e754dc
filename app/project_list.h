// Reading the workspace's project list (the format: workspace_format.h).
#ifndef HWSDUP_APP_PROJECT_LIST_H
#define HWSDUP_APP_PROJECT_LIST_H

#include <cstdint>

#include "app/phase_failure.h"
#include "app/workspace_format.h"
#include "textio/file_reader.h"

namespace hwsdup {

struct WorkspaceListing {
  // Rows 1 on: the project lines of every "[PROJECTS]" section, as
  // numbered on the screen. Any row may be chosen, and no row's name may
  // be the new name.
  ProjectTable projects = ProjectTable(1);
  // Which "[PROJECTS]" section the table came from (the first is 1; 0 when
  // there is none), and whether an "[INFORMATION]" line closed it. The new
  // project goes in front of that closing line.
  std::int32_t section = 0;
  bool sectionClosed = false;
  // The list as the user sees it: "1 : motor" and CR LF for each project
  // line read.
  ByteString shown;
  // The folder the workspace was made in: the second value of the first
  // line after "[WORKSPACE_DETAILS]" ("C:\WorkSpace\ws01" of "ws01"
  // "C:\WorkSpace\ws01" "C:\WorkSpace\ws01\ws01.hws"), without its
  // trailing separator; a value naming a ".hws" file gives that file's
  // folder. Empty when there is no such line.
  ByteString recordedFolder;
  // The line end the workspace is written with (line_end.h).
  LineEnd lineEnd = LineEnd::CrLf;
};

// Reads the project lines of the workspace at `path`; each field of a line
// in a project section is a project line, as line_fields cuts it. A missing
// workspace lists nothing. False when the workspace is there but could not
// be read to its end; `failure` names it, and what was read stays in
// `listing`.
bool readWorkspaceProjects(const ByteString& path, WorkspaceListing* listing, Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_LIST_H
