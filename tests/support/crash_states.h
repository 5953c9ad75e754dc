// Power loss, simulated: every file operation of a run is recorded through
// the live system call table, and for every point of the record the state
// a power loss there would leave is rebuilt.
//
// The model: creating, emptying, copying, renaming and deleting files and
// making or removing folders are on the medium when the call returns (the
// file system journals them, and a replacement is written through). The
// bytes of a file are on the medium only up to its last flush; bytes written
// or copied after it are gone. A file created or copied and never flushed
// is there, empty. A flush of many files (flushFiles) is one operation:
// before it none of them is flushed, after it all are.
#ifndef HWSDUP_TESTS_SUPPORT_CRASH_STATES_H
#define HWSDUP_TESTS_SUPPORT_CRASH_STATES_H

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hwsdup {
namespace testing_support {

// Files and folders below one folder, by their path relative to it, with
// '/' between the parts.
struct DiskState {
  std::map<std::string, std::string> files;
  std::set<std::string> folders;
};

// The files and folders below `root` (a path ending in its separator).
DiskState readDiskState(const std::string& root);

// Records the file operations of the live table below `root` (relative
// paths are taken from `workingFolder`). Install it after the fake console,
// in a run's prepare hook; putting the table back ends it.
void startRecording(const std::string& root, const std::string& workingFolder);

// The states a power loss would leave: before the first recorded
// operation, and after each of them, starting from `before`.
std::vector<DiskState> crashStates(const DiskState& before);
// How many operations the last recording holds.
std::size_t recordedOperations();

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_CRASH_STATES_H
