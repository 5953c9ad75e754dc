// Which project the answer to the second question chooses.
#ifndef HWSDUP_APP_PROJECT_CHOICE_H
#define HWSDUP_APP_PROJECT_CHOICE_H

#include <cstdint>

#include "text/byte_string.h"

namespace hwsdup {

// The row of the project table that `answer` chooses, or 0 when it chooses
// none (the number is refused). The answer is read as a number (leading
// blanks, a sign, "&H" or "&O" as ever; whatever follows the number is not
// read), with the digits, the minus and the period that an input method
// types in full width read as their ASCII forms. It chooses a row only
// when it is a whole number from 1 to `listedCount` (1.0 is, 1.9 and 257
// are not) and the row has a name. The table is run.projectTable.
std::int8_t chosenProjectRow(const ByteString& answer, std::int32_t listedCount);

}  // namespace hwsdup

#endif  // HWSDUP_APP_PROJECT_CHOICE_H
