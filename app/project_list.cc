#include "app/project_list.h"

#include "app/workspace_format.h"
#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"
#include "textio/channels.h"
#include "textio/console.h"
#include "textio/field_reader.h"
#include "textio/input_targets.h"

namespace hwsdup {
bool listWorkspaceProjects() {
  if (!openChannel(run.workspacePath, kRead, kInputChannel)) {
    closeChannel(kInputChannel);
    return sys().pathKind(run.workspacePath.c_str()) == PathKind::Missing;
  }
  bool inProjectsSection = false;
  bool tableFull = false;
  do {
    setSingleTarget(run.lineText);
    // Nothing stored means the data has ended: the last field is not
    // handled a second time.
    if (readFields(kInputChannel) == 0) break;
    if (findText(1, run.lineText, kProjectsMarker) != 0) {
      inProjectsSection = true;
      run.projectCount = 0;
      ++run.projectSectionNumber;
      run.projectSectionClosed = false;
      continue;
    }
    if (inProjectsSection && findText(1, run.lineText, kInformationMarker) != 0) {
      inProjectsSection = false;
      run.projectSectionClosed = true;
    }
    if (!inProjectsSection) continue;
    ProjectEntry entry = parseProjectLine(run.lineText);
    run.listedNames.push_back(entry.name);
    if (run.projectCount >= kLastProjectRow) {
      tableFull = true;
      continue;
    }
    ++run.projectCount;
    run.projectTable[static_cast<std::size_t>(run.projectCount)] = entry;
    printText(numberToText(run.projectCount));
    printText(" : ");
    printLine(entry.name);
  } while (atEndOfChannel(kInputChannel) == 0);
  bool readToEnd = atEndOfChannel(kInputChannel) != 0;
  closeChannel(kInputChannel);
  if (tableFull) printLine(kTooManyProjects);
  return readToEnd;
}

}  // namespace hwsdup
