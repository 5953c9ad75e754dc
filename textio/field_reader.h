// Reading delimited fields from a channel into the input targets.
#ifndef HWSDUP_TEXTIO_FIELD_READER_H
#define HWSDUP_TEXTIO_FIELD_READER_H

#include <cstdint>

namespace hwsdup {

// Fills the targets of inputTargetList in order, one field each, from the
// channel's position on. Stops early at the end of the data: the targets not
// reached keep their values. Returns how many targets were stored.
int readFields(std::int32_t channel);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_FIELD_READER_H
