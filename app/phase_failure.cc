/*
 * Fills the caller's failure record and returns false, so a step can fail in one return statement,
 * and joins message pieces and numbers into reason texts.
 */
#include "app/phase_failure.h"

#include "platform/platform.h"
#include "text/messages.h"
#include "text/number_format.h"

namespace hwsdup {

bool fail(const ByteString& path, Failure* failure) {
  // The error is read before the strings are assigned, as their work could replace it.
  return failWithSystemError(path, sys().lastSystemError(), failure);
}

bool failWithSystemError(const ByteString& path, std::uint32_t error, Failure* failure) {
  failure->reason = systemErrorReason(error);
  failure->path = path;
  return false;
}

bool fail(const ByteString& path, const ByteString& reason, Failure* failure) {
  failure->path = path;
  failure->reason = reason;
  return false;
}

bool fail(Phase phase, const ByteString& path, PhaseFailure* failure) {
  failure->phase = phase;
  // Storing the phase makes no system call, so the error is still unchanged when the two-argument
  // overload reads it.
  return fail(path, failure);
}

bool fail(Phase phase, const ByteString& path, const ByteString& reason,
          PhaseFailure* failure) {
  failure->phase = phase;
  return fail(path, reason, failure);
}

ByteString systemErrorReason(std::uint32_t error) {
  return error == 0 ? ByteString() : ByteString(sys().systemErrorText(error));
}

ByteString pathTooLongReason(const ByteString& limit) {
  return kReasonTooLongHead + limit + kReasonTooLongTail;
}

ByteString noRoomReason(std::uint64_t needed, std::uint64_t free) {
  // A double holds whole numbers exactly up to 2^53; larger byte counts may be rounded.
  return kReasonNoRoomHead + " " + numberToText(static_cast<double>(needed)) + " " +
         kReasonNoRoomMiddle + " " + numberToText(static_cast<double>(free)) + " " +
         kReasonNoRoomTail;
}

ByteString copyExitReason(std::uint32_t exitStatus) {
  // Any 32-bit status fits a double exactly.
  return kReasonCopyExitHead + numberToText(static_cast<double>(exitStatus)) +
         kReasonCopyExitTail;
}

}  // namespace hwsdup
