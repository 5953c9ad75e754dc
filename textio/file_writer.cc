#include "textio/file_writer.h"

#include <algorithm>

namespace hwsdup {

FileWriter::FileWriter(const ByteString& path, Create create) {
  handle_ = sys().createFile(path.c_str(), kGenericWrite,
                             create == Create::Always ? kCreateAlways : kCreateNew);
  if (handle_ == kInvalidHandle) noteFailure();
}

FileWriter::~FileWriter() {
  if (handle_ != kInvalidHandle) close();
}

bool FileWriter::noteFailure() {
  if (!failed_) error_ = sys().lastSystemError();
  failed_ = true;
  return false;
}

bool FileWriter::writeThrough(const char* bytes, std::size_t count) {
  std::uint32_t done = 0;
  if (!sys().writeFile(handle_, bytes, static_cast<std::uint32_t>(count), &done) ||
      done != count)
    return noteFailure();
  return true;
}

bool FileWriter::handOver() {
  if (pending_.empty()) return !failed_;
  const bool written = failed_ || writeThrough(pending_.data(), pending_.size());
  pending_.clear();
  return written && !failed_;
}

bool FileWriter::write(std::string_view text) {
  if (handle_ == kInvalidHandle || failed_) return false;
  if (pending_.size() + text.size() > kWriteBehindBytes) handOver();
  if (text.size() >= kWriteBehindBytes) {
    writeThrough(text.data(), text.size());
  } else {
    // The buffer grows no further than its share.
    const std::size_t needed = pending_.size() + text.size();
    if (needed > pending_.capacity())
      pending_.reserve(std::min(std::max(needed, 2 * pending_.capacity()), kWriteBehindBytes));
    pending_.append(text.data(), text.size());
  }
  return !failed_;
}

bool FileWriter::flush() {
  if (handle_ == kInvalidHandle || !handOver()) return false;
  return sys().flushFile(handle_) || noteFailure();
}

bool FileWriter::close() {
  if (handle_ == kInvalidHandle) return false;
  bool ok = handOver();
  if (!sys().closeHandle(handle_)) ok = noteFailure();
  handle_ = kInvalidHandle;
  return ok;
}

}  // namespace hwsdup
