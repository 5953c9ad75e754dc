/*
 * Recognizes the lines that bound the project section and turns project lines into entries and
 * back. A formatted entry parses to the same values as long as none holds a double quote.
 */
#include "app/workspace_format.h"

namespace hwsdup {

bool isMarkerLine(std::string_view line, std::string_view marker) {
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t last = line.find_last_not_of(" \t");
  return line.substr(first, last - first + 1) == marker;
}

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
    // Goes on past the closing quote, which would otherwise open the next value: "a" "b" would
    // give a single blank as its second value.
    position = close + 1;
  }
  return entry;
}

ByteString formatProjectLine(const ProjectEntry& entry) {
  return "\"" + entry.name + "\" \"" + entry.folder + "\" \"" +
         entry.projectFile + "\" 0 \r\n";
}

}  // namespace hwsdup
