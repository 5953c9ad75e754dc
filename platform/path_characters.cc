/*
 * Finds character boundaries by stepping forward from the first byte, one or two bytes at a time.
 */
#include "platform/path_characters.h"

#include "platform/code_page.h"

namespace hwsdup {

std::size_t characterEnd(std::string_view text, std::size_t at) {
  if (at + 1 < text.size() && codePage().isLeadByte(static_cast<unsigned char>(text[at])))
    return at + 2;
  return at + 1;
}

std::size_t lastCharacterStart(std::string_view text) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < text.size(); i = characterEnd(text, i)) last = i;
  return last;
}

bool endsWithSeparator(std::string_view path) {
  if (path.empty()) return false;
  std::size_t last = lastCharacterStart(path);
  // A two-byte last character starts at size - 2, so a path ending in 0x95 0x5C gives false.
  return last == path.size() - 1 && isPathSeparator(path[last]);
}

}  // namespace hwsdup
