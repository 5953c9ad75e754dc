/*
 * Holds the one shared run state; a reset also restores row 0.
 */
#include "app/run_state.h"

namespace hwsdup {

RunState run;

void resetRunState() { run = RunState(); }

const ProjectEntry& sourceEntry() {
  return run.projectTable[static_cast<std::size_t>(run.sourceNumber)];
}

}  // namespace hwsdup
