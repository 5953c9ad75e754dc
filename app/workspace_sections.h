// One walk through the workspace's lines that knows where the project
// sections are. The listing, the update and the preview all go by it, so
// that they find the same section and the same closing line.
//
//   [PROJECTS]                      ProjectsMarker, section 1
//   "motor" "C:\ws\motor" ...       ProjectRows, section 1
//   [INFORMATION]                   SectionEnd, section 1
//   [INFORMATION]                   Other (no section is open)
#ifndef HWSDUP_APP_WORKSPACE_SECTIONS_H
#define HWSDUP_APP_WORKSPACE_SECTIONS_H

#include <cstdint>
#include <functional>

#include "app/phase_failure.h"
#include "text/byte_string.h"
#include "textio/file_reader.h"

namespace hwsdup {

enum class WorkspaceLineKind {
  Other,           // outside every project section
  ProjectsMarker,  // a "[PROJECTS]" line: a new section starts
  ProjectRows,     // inside an open section
  SectionEnd,      // the "[INFORMATION]" line that closes the open section
};

struct WorkspaceLine {
  const ByteString& text;
  LineEnd end;
  WorkspaceLineKind kind;
  // The number of the last "[PROJECTS]" line up to here: the first is 1,
  // and 0 before any.
  std::int32_t section;
  // The line's number in the file: the first is 1.
  std::size_t number;
};

// Hands each line of the workspace at `path` to `visit`, which returns
// false to stop there. False when the workspace could not be opened or a
// read failed before the end; `failure` then names it, with the system's
// reason.
bool walkWorkspace(const ByteString& path,
                   const std::function<bool(const WorkspaceLine&)>& visit, Failure* failure);

}  // namespace hwsdup

#endif  // HWSDUP_APP_WORKSPACE_SECTIONS_H
