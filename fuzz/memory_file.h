// Files in memory behind the system call table, so that the file readers
// and writers can be driven without a disk: every file opened for reading
// holds the same bytes, and every file opened for writing collects what is
// written to it.
#ifndef HWSDUP_FUZZ_MEMORY_FILE_H
#define HWSDUP_FUZZ_MEMORY_FILE_H

#include <cstddef>
#include <string>

namespace hwsdup {

// Any path opened for reading from now on reads `bytes`.
void serveFromMemory(const std::string& bytes);
// The bytes written to the file opened for writing last.
const std::string& writtenToMemory();

}  // namespace hwsdup

#endif  // HWSDUP_FUZZ_MEMORY_FILE_H
