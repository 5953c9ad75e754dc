// How a phase says that it did not work: it returns false and names the
// path it was working on, where the failure happened, as
//   bool phase(..., ByteString* failedPath);
// The dialogue prints that path and the phase's message; it never guesses
// the path itself.
#ifndef HWSDUP_APP_PHASE_FAILURE_H
#define HWSDUP_APP_PHASE_FAILURE_H

#include "text/byte_string.h"

namespace hwsdup {

// The phase whose message a failure gets.
enum class Phase { Copy, ProjectFile, Workspace };

struct PhaseFailure {
  Phase phase = Phase::Copy;
  ByteString path;
};

}  // namespace hwsdup

#endif  // HWSDUP_APP_PHASE_FAILURE_H
