#include "platform/copy_line.h"

#include "platform/path_characters.h"

namespace hwsdup {
namespace {

// Reads a double-quoted argument starting at `pos`, undoing "%%".
bool readQuoted(const std::string& s, std::size_t* pos, std::string* out) {
  if (*pos >= s.size() || s[*pos] != '"') return false;
  out->clear();
  for (std::size_t i = *pos + 1; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c == '%') {
      if (i + 1 >= s.size() || s[i + 1] != '%') return false;
      ++i;
    }
    out->push_back(c);
  }
  return false;
}

}  // namespace

bool parseCopyLine(const std::string& content, std::string* from,
                   std::string* to, bool* wholeTree) {
  const std::string command = "xcopy ";
  if (content.compare(0, command.size(), command) != 0) return false;
  std::size_t pos = command.size();
  if (!readQuoted(content, &pos, from) || from->empty()) return false;
  if (pos >= content.size() || content[pos] != ' ') return false;
  ++pos;
  if (!readQuoted(content, &pos, to)) return false;
  if (to->size() < 2 || !endsWithSeparator(*to) || to->back() != '\\') return false;
  const std::string treeSwitches = " /E /I";
  const bool tree = content.compare(pos, treeSwitches.size(), treeSwitches) == 0;
  if (tree) pos += treeSwitches.size();
  if (wholeTree) *wholeTree = tree;
  return content.compare(pos, std::string::npos, "\r\n") == 0;
}

}  // namespace hwsdup
