// Reading a text file a line at a time. The reader owns its file and its
// buffer and closes the file when it goes.
//
// While it is open the file may be read by others too, but not written
// (see createFile in platform/platform.h): its size when opened is its end.
#ifndef HWSDUP_TEXTIO_FILE_READER_H
#define HWSDUP_TEXTIO_FILE_READER_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// How a line ended: the last line of a file may have no line end.
enum class LineEnd { None, Lf, CrLf };

// How much the reader reads ahead at most.
constexpr std::uint32_t kReadAheadBytes = 256 * 1024;

class FileReader {
 public:
  // Opens `path` to read. isOpen() tells whether it opened; the error of a
  // failed open is error().
  explicit FileReader(const ByteString& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  bool isOpen() const { return handle_ != kInvalidHandle; }

  // The next line, without its LF and a CR just before it. A last line
  // without a line end that holds only blanks is no line. False when no
  // line is left, and when a read failed: failed() tells which.
  bool readLine(ByteString* line, LineEnd* end = nullptr);

  // Whether the open or a read failed, so that what was read is not known
  // to be the whole file.
  bool failed() const { return failed_; }
  // The system's error of that failure, taken when it happened.
  std::uint32_t error() const { return error_; }

 private:
  // Makes sure the buffer holds an unread byte; false at the end or on a
  // failed read.
  bool fill();
  void noteFailure();

  SysHandle handle_ = kInvalidHandle;
  // The size the file had when opened: nobody may write it while it is
  // held, so its end is known without asking the system.
  std::uint32_t size_ = 0;
  bool sizeKnown_ = false;
  std::uint32_t position_ = 0;  // in the file, after the last read
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t filled_ = 0;
  std::size_t next_ = 0;  // the first unread byte of the buffer
  bool failed_ = false;
  std::uint32_t error_ = 0;
};

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_FILE_READER_H
