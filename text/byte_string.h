// The tool's text: bytes in code page 932, held in a plain std::string.
#ifndef HWSDUP_TEXT_BYTE_STRING_H
#define HWSDUP_TEXT_BYTE_STRING_H

#include <string>

namespace hwsdup {

// std::string is counted, may hold any byte and keeps a zero after its last
// byte, so c_str() can go straight to a system call.
using ByteString = std::string;

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_BYTE_STRING_H
