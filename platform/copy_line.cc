/*
 * Compares the whole content with the two accepted lines, then looks up the three names in the
 * environment; no path is read from the line itself.
 */
#include "platform/copy_line.h"

namespace hwsdup {
namespace {

constexpr char kLine[] = "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" <nul\r\n";
constexpr char kTreeLine[] =
    "\"%HWSDUP_XCOPY%\" /y \"%HWSDUP_FROM%\" \"%HWSDUP_TO%\\\" /E /I <nul\r\n";

// The value of `name` in `environment`, when it is there and fits between
// double quotes.
bool quotableValue(const std::vector<std::string>& environment, const std::string& name,
                   std::string* value) {
  // The '=' is compared too, so "HWSDUP_FROMX=a" does not match HWSDUP_FROM. The first match
  // decides, even if its value is refused.
  for (const std::string& entry : environment) {
    if (entry.compare(0, name.size() + 1, name + "=") != 0) continue;
    *value = entry.substr(name.size() + 1);
    if (value->empty()) return false;
    // Without the cast, a signed char from 0x80 up would count as below 0x20.
    for (char c : *value)
      if (c == '"' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
  }
  return false;
}

}  // namespace

bool parseCopyLine(const std::string& content, const std::vector<std::string>& environment,
                   std::string* from, std::string* to, bool* wholeTree) {
  const bool tree = content == kTreeLine;
  std::string xcopy;
  // `from` and `to` may already be overwritten when this fails.
  if ((content != kLine && !tree) || !quotableValue(environment, "HWSDUP_XCOPY", &xcopy) ||
      !quotableValue(environment, "HWSDUP_FROM", from) ||
      !quotableValue(environment, "HWSDUP_TO", to))
    return false;
  *to += '\\';
  if (wholeTree) *wholeTree = tree;
  return true;
}

}  // namespace hwsdup
