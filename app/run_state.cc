/*
 * Holds the one shared run state; sourceEntry does not check its index, so test
 * sourceNumberInTable first.
 */
#include "app/run_state.h"

namespace hwsdup {

RunState run;

void resetRunState() { run = RunState(); }

bool sourceNumberInTable() {
  return run.sourceNumber >= 0 && run.sourceNumber <= kLastProjectRow;
}

const ProjectEntry& sourceEntry() {
  return run.projectTable[static_cast<std::size_t>(run.sourceNumber)];
}

}  // namespace hwsdup
