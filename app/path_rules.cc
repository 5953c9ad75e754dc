#include "app/path_rules.h"

#include "platform/platform.h"

namespace hwsdup {

ByteString folderOf(const ByteString& path) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (sys().isLeadByte(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (isPathSeparator(static_cast<char>(c))) end = i + 1;
  }
  return path.substr(0, end);
}

}  // namespace hwsdup
