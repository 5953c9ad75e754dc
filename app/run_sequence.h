// The tool's dialogue: title, three questions with their tests, and the
// phases of a duplication in their fixed order.
#ifndef HWSDUP_APP_RUN_SEQUENCE_H
#define HWSDUP_APP_RUN_SEQUENCE_H

#include <cstdint>

namespace hwsdup {

// Exit codes: a run that ended as planned (also after a refused answer
// when no argument was given), one that could not do what it set out to
// do, and a refused answer or command line when arguments were given.
constexpr std::uint32_t kExitDone = 0;
constexpr std::uint32_t kExitFailed = 1;
constexpr std::uint32_t kExitRefused = 2;

// Ends the process; every way out of a run comes here.
[[noreturn]] void endProgram(std::uint32_t exitCode);

// One whole run, from start-up to endProgram.
[[noreturn]] void runDialogue();

}  // namespace hwsdup

#endif  // HWSDUP_APP_RUN_SEQUENCE_H
