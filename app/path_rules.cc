#include "app/path_rules.h"

#include <cstring>

#include "platform/code_page.h"

namespace hwsdup {
namespace {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text with each character upper-cased as the system folds names.
ByteString folded(ByteString text) {
  if (!text.empty()) codePage().fold(&text[0], text.size());
  return text;
}

// Walks both texts a character at a time; single-byte characters are
// compared through `fold`, double-byte ones byte for byte.
template <typename Fold>
bool sameCharacters(const ByteString& a, const ByteString& b, Fold fold) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    std::size_t endA = characterEnd(a, i), endB = characterEnd(b, i);
    if (endA != endB) return false;
    if (endA - i == 1) {
      if (fold(a[i]) != fold(b[i])) return false;
    } else if (a.compare(i, endA - i, b, i, endB - i) != 0) {
      return false;
    }
    i = endA;
  }
  return true;
}

bool isDeviceName(const ByteString& name) {
  ByteString base = name.substr(0, name.find('.'));
  base.erase(base.find_last_not_of(' ') + 1);
  for (char& c : base) c = asciiUpper(c);
  for (const char* device : {"CON", "PRN", "AUX", "NUL"})
    if (base == device) return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '1' && base[3] <= '9';
}

}  // namespace

std::size_t characterCount(const ByteString& text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i = characterEnd(text, i)) ++count;
  return count;
}

bool isSeparatorAt(const ByteString& path, std::size_t at) {
  for (std::size_t i = 0; i < path.size(); i = characterEnd(path, i))
    if (i >= at) return i == at && isPathSeparator(path[i]);
  return false;
}

char separatorUsedBy(const ByteString& path) {
  char used = '\\';
  for (std::size_t i = 0; i < path.size(); i = characterEnd(path, i))
    if (isPathSeparator(path[i])) used = path[i];
  return used;
}

bool pathEndsAt(std::string_view field, std::size_t at) {
  if (at >= field.size()) return true;
  const char c = field[at];
  if (c == '^') return at + 1 < field.size() && field[at + 1] == '"';
  return c == '"' || c == ' ' || c == '\t' || c == ',' || c == ';';
}

ByteString withoutTrailingSeparator(const ByteString& folder) {
  if (!endsWithSeparator(folder)) return folder;
  const ByteString rest = folder.substr(0, folder.size() - 1);
  if (rest.empty()) return folder;
  const std::size_t last = lastCharacterStart(rest);
  if (last == rest.size() - 1 && (rest[last] == ':' || isPathSeparator(rest[last]))) return folder;
  return rest;
}

ByteString folderOf(const ByteString& path) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < path.size(); i = characterEnd(path, i))
    if (isPathSeparator(path[i])) end = i + 1;
  return path.substr(0, end);
}

ByteString withoutSurroundingQuotes(const ByteString& answer) {
  // A console that takes a dropped file may set a blank after the quotes;
  // blanks outside them are not part of the path.
  std::size_t first = answer.find_first_not_of(" \t");
  std::size_t last = answer.find_last_not_of(" \t");
  if (first != ByteString::npos && last > first && answer[first] == '"' &&
      answer[last] == '"')
    return answer.substr(first + 1, last - first - 1);
  return answer;
}

ByteString workspacePathOfAnswer(const ByteString& answer) {
  ByteString path = withoutSurroundingQuotes(answer.substr(0, answer.find('\0')));
  // A blank or a tab is never the second byte of a double-byte character.
  path.erase(path.find_last_not_of(" \t") + 1);
  return path;
}

bool sameNameAsWindows(const ByteString& a, const ByteString& b) {
  // Folding keeps the byte length and the character boundaries.
  return a.size() == b.size() && folded(a) == folded(b);
}

bool samePathAsWindows(const ByteString& a, const ByteString& b) {
  return sameCharacters(folded(a), folded(b), [](char c) { return c == '/' ? '\\' : c; });
}

bool windowsCanHoldName(const ByteString& name) {
  if (name.empty() || isDeviceName(name)) return false;
  std::size_t last = 0;
  for (std::size_t i = 0; i < name.size(); i = characterEnd(name, i)) {
    last = i;
    if (characterEnd(name, i) - i == 2) continue;
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || std::strchr("\\/:*?<>|\"", c)) return false;
    // A lead byte whose second byte is missing is no whole character.
    if (codePage().isLeadByte(c)) return false;
  }
  if (characterEnd(name, last) - last == 2) return true;
  return name[last] != ' ' && name[last] != '.';
}

bool endsInExtension(const ByteString& path, const ByteString& extension) {
  // A dot is never the second byte of a double-byte character, so the
  // extension's bytes start a character wherever they stand.
  return path.size() >= extension.size() &&
         sameNameAsWindows(path.substr(path.size() - extension.size()), extension);
}

}  // namespace hwsdup
