/*
 * Recognises the markers of the project section and converts project lines to entries and back,
 * where a line without a trailing value comes back with 0.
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
    position = close + 1;
    // Only after the third value is there a trailing one to look for, so the line must have all
    // three quoted and closed.
    if (value != &entry.projectFile) continue;
    const std::size_t start = line.find_first_not_of(" \t", position);
    if (start == ByteString::npos) break;
    // When 12 "x" follows the third value, this gives 12. With no blank after the value, npos
    // minus start is still longer than the rest, so substr runs to the end.
    const ByteString trailing = line.substr(start, line.find_first_of(" \t", start) - start);
    if (trailing.find('"') == ByteString::npos) entry.trailingValue = trailing;
  }
  return entry;
}

ByteString formatProjectLine(const ProjectEntry& entry, const ByteString& lineEnd) {
  const ByteString& trailing = entry.trailingValue.empty() ? ByteString("0") : entry.trailingValue;
  return "\"" + entry.name + "\" \"" + entry.folder + "\" \"" + entry.projectFile + "\" " +
         trailing + " " + lineEnd;
}

}  // namespace hwsdup
