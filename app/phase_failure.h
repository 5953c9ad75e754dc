// How a step says that it did not work: it returns false and fills a
// Failure with the path it was working on and why, right where the failure
// happened, as
//   bool step(..., Failure* failure);
// and a failed system call is recorded before any other call can replace
// its error. The dialogue prints the path, the reason and the step's
// message; it never guesses the path or the reason itself.
#ifndef HWSDUP_APP_PHASE_FAILURE_H
#define HWSDUP_APP_PHASE_FAILURE_H

#include <cstdint>

#include "text/byte_string.h"

namespace hwsdup {

struct Failure {
  ByteString path;
  // One line: the system's own text for a failed system call, or one of the
  // tool's own texts; empty when the system gave no error to tell.
  ByteString reason;
};

// The phase whose message a failure gets.
enum class Phase { Copy, ProjectFile, Workspace };

struct PhaseFailure : Failure {
  Phase phase = Phase::Copy;
};

// Names `path` with the error of the system call that has just failed on
// it. Returns false, for `return fail(...)`.
bool fail(const ByteString& path, Failure* failure);
// Names `path` with `error`, a system error taken when its call failed.
bool failWithSystemError(const ByteString& path, std::uint32_t error, Failure* failure);
// Names `path` with one of the tool's own reasons.
bool fail(const ByteString& path, const ByteString& reason, Failure* failure);

// The same for a failure that gets the message of `phase`.
bool fail(Phase phase, const ByteString& path, PhaseFailure* failure);
bool fail(Phase phase, const ByteString& path, const ByteString& reason,
          PhaseFailure* failure);

// The system's text for an error; empty for 0, which tells nothing.
ByteString systemErrorReason(std::uint32_t error);
// A path longer than `limit`, the figure as the user reads it.
ByteString pathTooLongReason(const ByteString& limit);
// A volume without room for `needed` bytes, with `free` bytes left.
ByteString noRoomReason(std::uint64_t needed, std::uint64_t free);
// A copy that ended with a failure status.
ByteString copyExitReason(std::uint32_t exitStatus);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PHASE_FAILURE_H
