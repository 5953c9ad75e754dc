// Writing a file. The writer owns its file and its buffer and closes the
// file when it goes; close() says whether every byte reached the file.
//
// While it is open nobody else may open, copy, move or delete the file
// (see createFile in platform/platform.h).
#ifndef HWSDUP_TEXTIO_FILE_WRITER_H
#define HWSDUP_TEXTIO_FILE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"
#include "text/byte_string.h"

namespace hwsdup {

// What the writer holds back at most before it hands the bytes to the
// system. A longer write goes straight through.
constexpr std::size_t kWriteBehindBytes = 256 * 1024;

class FileWriter {
 public:
  enum class Create {
    Always,   // a file that exists is emptied
    OnlyNew,  // fails when the file exists (a lock file)
  };

  FileWriter(const ByteString& path, Create create);
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  bool isOpen() const { return handle_ != kInvalidHandle; }

  // The writer may hold the bytes back until flush or close. False once
  // the open or any write has failed.
  bool write(std::string_view text);
  // Hands every byte to the system and has it put them on the medium.
  bool flush();
  // Closes the file. False when the open, a write or the close failed.
  bool close();

  // The system's error of the first failure, taken when it happened.
  std::uint32_t error() const { return error_; }

 private:
  bool writeThrough(const char* bytes, std::size_t count);
  bool handOver();
  bool noteFailure();

  SysHandle handle_ = kInvalidHandle;
  ByteString pending_;  // written, not yet handed to the system
  bool failed_ = false;
  std::uint32_t error_ = 0;
};

}  // namespace hwsdup

#endif  // HWSDUP_TEXTIO_FILE_WRITER_H
