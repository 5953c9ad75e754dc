#include "app/project_list.h"

#include <utility>

#include "app/path_rules.h"
#include "app/workspace_sections.h"
#include "platform/platform.h"
#include "text/number_format.h"
#include "textio/line_end.h"
#include "textio/console.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

const ByteString kDetailsMarker = "[WORKSPACE_DETAILS]";

// The second value of the details line, as recordedFolder takes it.
void noteRecordedFolder(const ByteString& line, WorkspaceListing* listing) {
  ByteString folder = withoutTrailingSeparator(parseProjectLine(line).folder);
  if (endsInExtension(folder, ".hws")) folder = withoutTrailingSeparator(folderOf(folder));
  listing->recordedFolder = folder;
}

}  // namespace

bool readWorkspaceProjects(const ByteString& path, WorkspaceListing* listing, Failure* failure) {
  *listing = WorkspaceListing();
  LineEndTally lineEnds;
  bool detailsSeen = false;
  bool detailsNext = false;
  auto take = [&](const WorkspaceLine& line) {
    lineEnds.note(line.end);
    if (detailsNext) noteRecordedFolder(line.text, listing);
    detailsNext = !detailsSeen && line.kind == WorkspaceLineKind::Other &&
                  isMarkerLine(line.text, kDetailsMarker);
    detailsSeen = detailsSeen || detailsNext;
    switch (line.kind) {
      case WorkspaceLineKind::ProjectsMarker:
        // One table through every section, numbered on: "3 : c" then
        // "4 : x" as the user chooses them.
        listing->section = line.section;
        listing->sectionClosed = false;
        return true;
      case WorkspaceLineKind::SectionEnd:
        listing->sectionClosed = true;
        return true;
      case WorkspaceLineKind::Other:
        return true;
      case WorkspaceLineKind::ProjectRows:
        break;
    }
    for (const FieldSpan& field : fieldsAsRead(line.text, line.end != LineEnd::None)) {
      ProjectEntry entry = parseProjectLine(line.text.substr(field.start, field.length));
      // "...\motor\" is the folder "...\motor": the copy, the new project
      // file and the rewrite all take the folder without the separator.
      entry.folder = withoutTrailingSeparator(entry.folder);
      listing->projects.push_back(std::move(entry));
      listing->shown += numberToText(static_cast<double>(listing->projects.size() - 1)) + " : " +
                        shownAsRead(listing->projects.back().name) + "\r\n";
    }
    return true;
  };
  const bool read = walkWorkspace(path, take, failure);
  listing->lineEnd = lineEnds.chosen();
  if (read) return true;
  // Gone since it was found: there is nothing to list.
  return sys().pathKind(path.c_str()) == PathKind::Missing && listing->shown.empty();
}

}  // namespace hwsdup
