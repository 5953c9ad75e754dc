/*
 * Turns a filled plan into the copy's workspace row, then its text line.
 */
#include "app/duplication_plan.h"

#include "textio/line_end.h"

namespace hwsdup {

ProjectEntry newProjectEntry(const DuplicationPlan& plan) {
  // Only the trailing value carries over: a source's 0 stays 0.
  return {plan.newName, plan.newFolder, plan.newProjectFile, plan.source.trailingValue};
}

ByteString newProjectLine(const DuplicationPlan& plan) {
  return formatProjectLine(newProjectEntry(plan), lineEndBytes(plan.workspaceLineEnd));
}

}  // namespace hwsdup
