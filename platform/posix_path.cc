/*
 * Converts path separators in one pass, stepping over double-byte characters whole.
 */
#include "platform/posix_path.h"

namespace hwsdup {

bool isCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string toPosixPath(const char* path) {
  std::string out;
  for (const char* p = path; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    // A lead byte right before the terminator is copied alone, so ++p never passes the end.
    if (isCp932LeadByte(c) && p[1] != '\0') {
      out.push_back(*p);
      out.push_back(*++p);
    } else {
      out.push_back(c == '\\' ? '/' : *p);
    }
  }
  return out;
}

}  // namespace hwsdup
