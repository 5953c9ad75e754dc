#include "textio/input_targets.h"

#include "platform/platform.h"

namespace hwsdup {

InputTargetList inputTargetList;

void setSingleTarget(ByteString& text) {
  inputTargetList[0] = {&text};
  inputTargetList[1] = InputTarget();
}

int inputTargetCount() {
  int count = 0;
  while (count < static_cast<int>(inputTargetList.size()) - 1 &&
         inputTargetList[static_cast<std::size_t>(count)].text)
    ++count;
  return count;
}

namespace {

bool isDigitOf(unsigned char c, int base) {
  if (c >= '0' && c <= '7') return true;
  if (base == 8) return false;
  return (c >= '8' && c <= '9') || (c >= 'A' && c <= 'F');
}

int digitValue(unsigned char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

double radixNumber(const char* fromAmpersand) {
  ByteString copy = fromAmpersand;
  sys().charUpper(&copy[0]);
  int base = copy.size() > 1 && copy[1] == 'H'   ? 16
             : copy.size() > 1 && copy[1] == 'O' ? 8
                                                 : 0;
  if (base == 0) return 0;
  std::size_t first = 2, end = 2;
  while (end < copy.size() && isDigitOf(static_cast<unsigned char>(copy[end]), base))
    ++end;
  // Built from the last digit back, with a place value that wraps.
  double result = 0.0;
  std::uint64_t place = 1;
  for (std::size_t i = end; i > first; --i) {
    // For &H1F this adds 15 * 1, then 1 * 16, giving 31. A term with bit 63 set is added as a
    // negative number.
    std::uint64_t term =
        static_cast<std::uint64_t>(digitValue(static_cast<unsigned char>(copy[i - 1]))) *
        place;
    result += static_cast<double>(static_cast<std::int64_t>(term));
    place *= static_cast<std::uint64_t>(base);
  }
  return result;
}

}  // namespace

double textToNumber(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '&') return radixNumber(p);
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  } else if (*p == '+') {
    ++p;
  }
  const char* digits = p;
  while (*p >= '0' && *p <= '9') ++p;
  double value = 0.0, place = 1.0;
  // For 123 this adds 3, 20 and 100 in that order; with long numbers another order may round to a
  // different double.
  for (const char* d = p; d > digits; --d) {
    value = (d[-1] - '0') * place + value;
    place *= 10;
  }
  if (*p == '.') {
    double divisor = 10.0;
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      value = (*p - '0') / divisor + value;
      divisor *= 10;
    }
  }
  // A zero becomes negative zero here, as for a lone minus sign.
  if (negative) value *= -1;
  return value;
}

void storeField(std::string_view field, const InputTarget& target) {
  if (target.text) target.text->assign(field.data(), field.size());
}

}  // namespace hwsdup
