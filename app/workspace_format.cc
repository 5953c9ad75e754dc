#include "app/workspace_format.h"

namespace hwsdup {

ProjectEntry parseProjectLine(const ByteString& line) {
  ProjectEntry entry;
  ByteString* values[] = {&entry.name, &entry.folder, &entry.projectFile};
  std::size_t position = 0;
  for (ByteString* value : values) {
    std::size_t open = line.find('"', position);
    if (open == ByteString::npos) break;
    std::size_t close = line.find('"', open + 1);
    if (close == ByteString::npos) {
      *value = line.substr(open + 1);
      break;
    }
    *value = line.substr(open + 1, close - open - 1);
    position = close + 1;
  }
  return entry;
}

ByteString formatProjectLine(const ProjectEntry& entry) {
  return "\"" + entry.name + "\" \"" + entry.folder + "\" \"" +
         entry.projectFile + "\" 0 \r\n";
}

}  // namespace hwsdup
