/*
 * Reads the workspace line by line, sorts each line by its place in or outside a project section,
 * and hands it to the visitor in a buffer that the next read reuses.
 */
#include "app/workspace_sections.h"

#include "app/workspace_format.h"

namespace hwsdup {

bool walkWorkspace(const ByteString& path,
                   const std::function<bool(const WorkspaceLine&)>& visit, Failure* failure) {
  FileReader reader(path);
  ByteString text;
  LineEnd end = LineEnd::None;
  std::int32_t section = 0;
  bool inSection = false;
  std::size_t number = 0;
  while (reader.readLine(&text, &end)) {
    WorkspaceLineKind kind = WorkspaceLineKind::Other;
    if (isMarkerLine(text, kProjectsMarker)) {
      kind = WorkspaceLineKind::ProjectsMarker;
      ++section;
      inSection = true;
    } else if (inSection && isMarkerLine(text, kInformationMarker)) {
      kind = WorkspaceLineKind::SectionEnd;
      inSection = false;
    } else if (inSection) {
      kind = WorkspaceLineKind::ProjectRows;
    }
    // A visitor that stops the walk is no failure, so this returns true.
    if (!visit({text, end, kind, section, ++number})) return true;
  }
  // readLine gives false at the end and on an error alike; failed() tells them apart.
  if (reader.failed()) return failWithSystemError(path, reader.error(), failure);
  return true;
}

}  // namespace hwsdup
