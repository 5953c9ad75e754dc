// Numbered file channels: a file is opened on a channel number in one of
// three modes, then written, or read line by line (line_fields.h), tested
// for its end and closed. While a channel is open its file is held as createFile
// holds it: opened only to read, it may be read by others too; opened to
// write, by nobody.
#ifndef HWSDUP_TEXTIO_CHANNELS_H
#define HWSDUP_TEXTIO_CHANNELS_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/byte_string.h"

namespace hwsdup {

enum OpenMode : std::int32_t {
  kRead = 1,             // the file must exist
  kCreateWrite = 2,      // create, or empty an existing file
  kCreateExclusive = 4,  // create; fails when the file exists (a lock file)
};

constexpr std::int32_t kFirstChannel = 1;
constexpr std::int32_t kLastChannel = 256;
// What a channel holds of a file at most: as much read ahead, and as much
// written and not yet handed to the system. A longer write goes straight
// through.
constexpr std::size_t kChannelBufferBytes = 256 * 1024;

// Opens `name` on the channel, replacing the slot's handle. A failed open
// leaves a channel that acts as an empty file that cannot be read or
// written. Returns whether the file was opened; a channel number outside
// 1 to 256 opens nothing.
bool openChannel(const ByteString& name, std::int32_t mode,
                 std::int32_t channel);
// Writes the bytes at the current position. The channel may hold them back
// until it is closed; false once any write of the channel has failed.
bool writeChannel(std::int32_t channel, std::string_view text);
// Hands every byte written so far to the system and has it put them on the
// medium. False when a write of the channel has failed or the flush did.
bool flushChannel(std::int32_t channel);
// 0 while there is more to read, and after a read that failed (what was
// read is then not known to be all); -1 at or past the end.
std::int32_t atEndOfChannel(std::int32_t channel);
// Closes the file and empties the slot; an empty slot is left alone. False
// when the channel's open had failed or not every byte written to it
// reached the file.
bool closeChannel(std::int32_t channel);

enum class ByteRead { Byte, End, Failed };
// Appends the bytes up to and including the next `delimiter` to *text.
// Gives Byte when the delimiter was found, End when the data ended first.
ByteRead readChannelThrough(std::int32_t channel, char delimiter,
                            ByteString* text);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_CHANNELS_H
