#include "app/duplication_plan.h"

namespace hwsdup {

ByteString newProjectLine(const DuplicationPlan& plan) {
  return formatProjectLine({plan.newName, plan.newFolder, plan.newProjectFile});
}

}  // namespace hwsdup
