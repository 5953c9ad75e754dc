// One read-only file in memory behind the system call table, so that the
// file reader can be driven without a disk.
#ifndef HWSDUP_FUZZ_MEMORY_FILE_H
#define HWSDUP_FUZZ_MEMORY_FILE_H

#include <cstddef>
#include <string>

namespace hwsdup {

// Any path opened from now on reads `bytes`.
void serveFromMemory(const std::string& bytes);
// The position reads have reached, to check that it only moves forward.
std::size_t memoryFilePosition();

}  // namespace hwsdup

#endif  // HWSDUP_FUZZ_MEMORY_FILE_H
