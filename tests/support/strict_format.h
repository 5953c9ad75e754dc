// A strict reader of the IDE's own workspace and project files, for the
// tests to check that what they lay out, and what the tool writes, is still
// in that format.
//
// A file is sections. A section is a line "[NAME]" and the rows after it; a
// row is values separated by single blanks (the tool's own project line
// ends with one more), each a double-quoted string, in which ^" stands for a
// double quote, or a number. Every line ends with CR LF. Anything else, an
// empty line too, is not the format.
#ifndef HWSDUP_TESTS_SUPPORT_STRICT_FORMAT_H
#define HWSDUP_TESTS_SUPPORT_STRICT_FORMAT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hwsdup {
namespace testing_support {

// A row's values as written: strings with their double quotes and escapes.
using FormatRow = std::vector<std::string>;

struct FormatSection {
  std::string name;
  std::vector<FormatRow> rows;
  bool operator==(const FormatSection& other) const {
    return name == other.name && rows == other.rows;
  }
};

// Reads `bytes`; a failure names the line that is not in the format.
::testing::AssertionResult readStrictFormat(const std::string& bytes,
                                            std::vector<FormatSection>* sections);

// Passes when both read with the strict reader and `after` holds the rows
// of `before` and `newRow` as the last row of its last "[PROJECTS]"
// section, and nothing else.
::testing::AssertionResult readsBackWithNewProject(const std::string& before,
                                                   const std::string& after,
                                                   const FormatRow& newRow);

}  // namespace testing_support
}  // namespace hwsdup

#endif  // HWSDUP_TESTS_SUPPORT_STRICT_FORMAT_H
