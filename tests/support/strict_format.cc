/*
 * Splits a file into CR LF lines, parses each by hand and compares two parsed files.
 * readStrictFormat tries a line as a section heading first and then gives it to readRow, which
 * moves one position through readString and readNumber until the line is used up. Values keep
 * their spelling, so the comparison sees a changed escape or 1 against 1.0, but not the optional
 * blank that ends a row.
 */
#include "tests/support/strict_format.h"

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace testing_support {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Three characters is the least that holds a name: "[]" is refused, and so is "[A B]" for its
// blank.
bool isSectionLine(const std::string& line) {
  if (line.size() < 3 || line.front() != '[' || line.back() != ']') return false;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    char c = line[i];
    if (!(isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
      return false;
  }
  return true;
}

// A double-quoted string from `at`; the second byte of a double-byte
// character is never taken for a ^ or a double quote.
bool readString(const std::string& line, std::size_t* at, std::string* value) {
  // *at stands on the opening double quote, so the scan starts one past it. On failure *at and
  // *value are left as they were.
  std::size_t i = *at + 1;
  while (i < line.size()) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (nativeSystemCalls().isLeadByte(c) && i + 1 < line.size()) {
      i += 2;
    } else if (c == '^' && i + 1 < line.size() && line[i + 1] == '"') {
      // An escaped double quote does not end the value: "a^"b" is read as one string. A ^ before
      // anything else is an ordinary character.
      i += 2;
    } else if (c == '"') {
      *value = line.substr(*at, i + 1 - *at);
      *at = i + 1;
      return true;
    } else if (c < 0x20) {
      // A control byte, such as a tab or a lone LF, is refused inside a string.
      return false;
    } else {
      ++i;
    }
  }
  return false;
}

// Takes an optional minus, digits and an optional fraction: -1.50 passes, while "-", ".5" and "1."
// fail. It stops at the first other character and leaves that to readRow, which refuses "2x" at
// the x.
bool readNumber(const std::string& line, std::size_t* at, std::string* value) {
  std::size_t i = *at;
  if (i < line.size() && line[i] == '-') ++i;
  std::size_t digits = i;
  while (i < line.size() && isDigit(line[i])) ++i;
  if (i == digits) return false;
  if (i < line.size() && line[i] == '.') {
    std::size_t fraction = ++i;
    while (i < line.size() && isDigit(line[i])) ++i;
    if (i == fraction) return false;
  }
  *value = line.substr(*at, i - *at);
  *at = i;
  return true;
}

// Each turn reads one value and then the blank after it. For "0 " the value leaves at = 1, the
// blank moves it to 2, the end, and the row is accepted; a second blank would be tried as a number
// and fail.
bool readRow(const std::string& line, FormatRow* row) {
  std::size_t at = 0;
  for (;;) {
    std::string value;
    bool ok = line[at] == '"' ? readString(line, &at, &value) : readNumber(line, &at, &value);
    if (!ok) return false;
    row->push_back(value);
    if (at == line.size()) return true;
    if (line[at] != ' ') return false;
    ++at;
    if (at == line.size()) return true;  // the one blank after the last value
  }
}

std::string describe(const std::vector<FormatSection>& sections) {
  std::string text;
  for (const FormatSection& section : sections) {
    text += "[" + section.name + "]\n";
    for (const FormatRow& row : section.rows) {
      for (const std::string& value : row) text += " " + value;
      text += "\n";
    }
  }
  return text;
}

}  // namespace

::testing::AssertionResult readStrictFormat(const std::string& bytes,
                                            std::vector<FormatSection>* sections) {
  sections->clear();
  std::size_t start = 0;
  for (int number = 1; start < bytes.size(); ++number) {
    // A lone CR or LF does not end a line here. It stays in the line and makes the parse fail.
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos)
      return ::testing::AssertionFailure() << "line " << number << " does not end with CR LF";
    const std::string line = bytes.substr(start, end - start);
    // After the last CR LF start equals the size and the loop ends, so no empty last line is
    // counted.
    start = end + 2;
    FormatRow row;
    // A row needs a section to belong to, so one before the first heading is a failure, as an
    // empty line is.
    if (isSectionLine(line)) {
      sections->push_back({line.substr(1, line.size() - 2), {}});
    } else if (line.empty() || sections->empty() || !readRow(line, &row)) {
      return ::testing::AssertionFailure()
             << "line " << number << " is not a section or a row: " << hexBytes(line);
    } else {
      sections->back().rows.push_back(row);
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult readsBackWithNewProject(const std::string& before,
                                                   const std::string& after,
                                                   const FormatRow& newRow) {
  std::vector<FormatSection> expected, found;
  ::testing::AssertionResult read = readStrictFormat(before, &expected);
  if (!read) return ::testing::AssertionFailure() << "before: " << read.message();
  read = readStrictFormat(after, &found);
  if (!read) return ::testing::AssertionFailure() << "after: " << read.message();
  // Searched from the back, so that of two "[PROJECTS]" sections the later one gains the row.
  for (auto section = expected.rbegin(); section != expected.rend(); ++section) {
    if (section->name != "PROJECTS") continue;
    section->rows.push_back(newRow);
    break;
  }
  if (expected == found) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected:\n" << describe(expected) << "read back:\n"
                                       << describe(found);
}

}  // namespace testing_support
}  // namespace hwsdup
