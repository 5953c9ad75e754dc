#include "app/project_choice.h"

#include <cmath>

#include "app/path_rules.h"
#include "platform/path_characters.h"
#include "text/number_format.h"

namespace hwsdup {
namespace {

// The answer with the full-width blank (0x81 0x40), the full-width digits
// (0x82 0x4F to 0x82 0x58), the full-width minus (0x81 0x7C) and the
// full-width period (0x81 0x44) in their ASCII forms. Walked by
// characters: such a pair is only taken where a character starts.
ByteString withAsciiNumberCharacters(const ByteString& answer) {
  ByteString out;
  for (std::size_t at = 0; at < answer.size();) {
    const std::size_t end = characterEnd(answer, at);
    const unsigned char lead = static_cast<unsigned char>(answer[at]);
    const unsigned char second = end - at == 2 ? static_cast<unsigned char>(answer[at + 1]) : 0;
    if (lead == 0x82 && second >= 0x4F && second <= 0x58)
      out.push_back(static_cast<char>('0' + (second - 0x4F)));
    else if (lead == 0x81 && second == 0x40)
      out.push_back(' ');
    else if (lead == 0x81 && second == 0x7C)
      out.push_back('-');
    else if (lead == 0x81 && second == 0x44)
      out.push_back('.');
    else
      out.append(answer, at, end - at);
    at = end;
  }
  return out;
}

}  // namespace

int chosenProjectRow(const ByteString& answer, const ProjectTable& table) {
  const double number = textToNumber(withAsciiNumberCharacters(answer).c_str());
  const double last = static_cast<double>(table.size()) - 1;
  if (!(number >= 1 && number <= last) || number != std::trunc(number)) return 0;
  const int row = static_cast<int>(number);
  if (table[static_cast<std::size_t>(row)].name.empty()) return 0;
  return row;
}

int projectNamed(const ByteString& name, const ProjectTable& table) {
  if (name.empty()) return 0;
  for (std::size_t row = 1; row < table.size(); ++row)
    if (table[row].name == name) return static_cast<int>(row);
  for (std::size_t row = 1; row < table.size(); ++row)
    if (sameNameAsWindows(table[row].name, name)) return static_cast<int>(row);
  return 0;
}

}  // namespace hwsdup
