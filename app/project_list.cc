#include "app/project_list.h"

#include <utility>

#include "app/path_rules.h"
#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/number_format.h"
#include "textio/channels.h"
#include "textio/console.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kWorkspaceChannel = 1;

}  // namespace

bool listWorkspaceProjects() {
  if (!openChannel(run.workspacePath, kRead, kWorkspaceChannel)) {
    closeChannel(kWorkspaceChannel);
    return sys().pathKind(run.workspacePath.c_str()) == PathKind::Missing;
  }
  bool inProjectsSection = false;
  bool hadLineEnd = false;
  // Markers are whole lines, as the update finds them; inside the section
  // each field of a line is a project line, as line_fields cuts it.
  while (readLine(kWorkspaceChannel, &run.lineText, &hadLineEnd)) {
    if (isMarkerLine(run.lineText, kProjectsMarker)) {
      inProjectsSection = true;
      run.projectTable = ProjectTable(1);
      run.projectCount = 0;
      ++run.projectSectionNumber;
      run.projectSectionClosed = false;
      continue;
    }
    if (inProjectsSection && isMarkerLine(run.lineText, kInformationMarker)) {
      inProjectsSection = false;
      run.projectSectionClosed = true;
    }
    if (!inProjectsSection) continue;
    for (const FieldSpan& field : fieldsAsRead(run.lineText, hadLineEnd)) {
      ProjectEntry entry = parseProjectLine(run.lineText.substr(field.start, field.length));
      // "...\motor\" is the folder "...\motor": the copy, the new project
      // file and the rewrite all take the folder without the separator.
      entry.folder = withoutTrailingSeparator(entry.folder);
      run.listedNames.push_back(entry.name);
      run.projectTable.push_back(std::move(entry));
      ++run.projectCount;
      printText(numberToText(run.projectCount));
      printText(" : ");
      printLine(run.projectTable.back().name);
    }
  }
  bool readToEnd = atEndOfChannel(kWorkspaceChannel) != 0;
  closeChannel(kWorkspaceChannel);
  return readToEnd;
}

}  // namespace hwsdup
