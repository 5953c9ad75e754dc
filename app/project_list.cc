#include "app/project_list.h"

#include <vector>

#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/channels.h"
#include "textio/console.h"
#include "textio/line_fields.h"

namespace hwsdup {
namespace {

constexpr std::int32_t kInputChannel = 1;

struct Listing {
  bool inProjectsSection = false;
  bool tableFull = false;
};

// One field of the workspace, read on line `lineNumber`.
void listField(const ByteString& field, std::int32_t lineNumber, Listing& listing) {
  if (findText(1, field, kProjectsMarker) != 0) {
    listing.inProjectsSection = true;
    run.projectCount = 0;
    run.projectSectionEndLine = 0;
    return;
  }
  if (findText(1, field, kInformationMarker) != 0) {
    if (listing.inProjectsSection) run.projectSectionEndLine = lineNumber;
    listing.inProjectsSection = false;
  }
  if (!listing.inProjectsSection) return;
  ProjectEntry entry = parseProjectLine(field);
  run.listedNames.push_back(entry.name);
  if (run.projectCount >= kLastProjectRow) {
    listing.tableFull = true;
    return;
  }
  ++run.projectCount;
  run.projectTable[static_cast<std::size_t>(run.projectCount)] = entry;
  printText(numberToText(run.projectCount));
  printText(" : ");
  printLine(entry.name);
}

}  // namespace

bool listWorkspaceProjects() {
  if (!openChannel(run.workspacePath, kRead, kInputChannel)) {
    closeChannel(kInputChannel);
    return false;
  }
  // Read by lines, so that the line which closes the section is known by
  // its number to the update; each line is cut into the fields the field
  // reader gives, and a line without any (empty, or only blanks) is one
  // empty field.
  Listing listing;
  std::int32_t lineNumber = 0;
  while (readLine(kInputChannel, &run.lineText)) {
    ++lineNumber;
    std::vector<FieldSpan> spans = lineFieldSpans(run.lineText);
    if (spans.empty()) spans.push_back({0, 0});
    for (const FieldSpan& span : spans)
      listField(run.lineText.substr(span.start, span.length), lineNumber, listing);
  }
  bool readToEnd = atEndOfChannel(kInputChannel) != 0;
  closeChannel(kInputChannel);
  if (listing.tableFull) printLine(kTooManyProjects);
  return readToEnd;
}

}  // namespace hwsdup
