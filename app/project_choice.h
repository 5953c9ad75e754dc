// Which project the answer to the second question chooses.
#ifndef HWSDUP_APP_PROJECT_CHOICE_H
#define HWSDUP_APP_PROJECT_CHOICE_H

#include "app/workspace_format.h"
#include "text/byte_string.h"

namespace hwsdup {

// The row of `table` that `answer` chooses, or 0 when it chooses none (the
// number is refused). The answer is read as a number (leading blanks, a
// sign, "&H" or "&O" as ever; whatever follows the number is not read),
// with the blank, the digits, the minus and the period that an input
// method types in full width read as their ASCII forms. It chooses a row
// only when it is a whole number from 1 to the last row of the table (1.0
// is, 1.9 and 257 are not) and the row has a name.
int chosenProjectRow(const ByteString& answer, const ProjectTable& table);

// The row of `table` whose name is `name`, compared as Windows compares
// names; 0 for none. A row whose name is `name` byte for byte comes before
// one that differs in letter case: with "Motor" and "motor", "motor" names
// the second. An empty name names no project: a batch file whose
// variable is unset passes "", and a blank line of the section has no name.
int projectNamed(const ByteString& name, const ProjectTable& table);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_CHOICE_H
