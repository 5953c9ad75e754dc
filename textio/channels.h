// Numbered file channels: a file is opened on a channel number in one of five
// modes, then written, read field by field (field_reader.h), tested for its
// end and closed. While a channel is open its file is held as createFile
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
  kReadWrite = 0,    // open or create, contents kept
  kRead = 1,         // the file must exist
  kCreateWrite = 2,  // create, or empty an existing file
  kAppend = 3,       // open or create, position at the end
  kCreateExclusive = 4,  // create; fails when the file exists (a lock file)
};

constexpr std::int32_t kFirstChannel = 1;
constexpr std::int32_t kLastChannel = 256;
// Every step of a run reads on channel 1 and writes on channel 2.
constexpr std::int32_t kInputChannel = 1;
constexpr std::int32_t kOutputChannel = 2;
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
// The same, for a buffer the caller is done with: when the channel holds
// nothing back, it keeps the buffer itself instead of a copy.
bool writeChannelBuffer(std::int32_t channel, ByteString&& buffer);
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
// The readers' direct view of the read-ahead: the bytes not yet read
// (refilled when there are none), valid until the channel is next used.
// The reader then says how many it took. Byte when there are bytes, End
// at the end of the file, Failed when the read failed or the channel holds
// no file.
ByteRead peekChannel(std::int32_t channel, const unsigned char** bytes,
                     std::size_t* count);
void takeFromChannel(std::int32_t channel, std::size_t count);
// Appends the bytes up to and including the next `delimiter` to *text.
// Gives Byte when the delimiter was found, End when the data ended first.
ByteRead readChannelThrough(std::int32_t channel, char delimiter,
                            ByteString* text);
// Moves the unread bytes of the read-ahead to its front and reads on after
// them up to its full size, so that a line that ran past its end can be
// seen whole. Byte when bytes were read, End when it was full already or
// there were none left, Failed when the read failed (the unread bytes
// stay).
ByteRead topUpChannel(std::int32_t channel);
// For a channel opened only to read: where the reader stands in the file,
// and a move of the reader to another place in it, from where the next
// peek reads ahead again. False for any other channel, for a move of 2 GiB
// or more, or when the system refused the move (the reader's place is then
// unknown, and the channel acts as after a failed read).
bool channelReadPosition(std::int32_t channel, std::uint32_t* position);
bool moveChannelTo(std::int32_t channel, std::uint32_t position);

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_CHANNELS_H
