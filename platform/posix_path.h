// Paths as the POSIX backend hands them to the system. The tool builds its
// paths with backslashes, as Windows writes them; POSIX separates with
// slashes. Built only with the POSIX backend.
#ifndef HWSDUP_PLATFORM_POSIX_PATH_H
#define HWSDUP_PLATFORM_POSIX_PATH_H

#include <string>

namespace hwsdup {

// Whether a byte starts a double-byte character in code page 932, the code
// page of the tool's own texts.
bool isCp932LeadByte(unsigned char byte);

// Every backslash becomes a slash, except the second byte of a double-byte
// character, which may be 0x5C and is kept as it is.
std::string toPosixPath(const char* path);

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_POSIX_PATH_H
