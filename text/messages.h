// The tool's own texts. They live as Shift-JIS bytes in messages.inc, the one
// place that holds Japanese text.
#ifndef HWSDUP_TEXT_MESSAGES_H
#define HWSDUP_TEXT_MESSAGES_H

#include "text/byte_string.h"

namespace hwsdup {

#define HWSDUP_MESSAGE(name, bytes, count) \
  inline const ByteString name(bytes, count);
#include "text/messages.inc"
#undef HWSDUP_MESSAGE

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_MESSAGES_H
