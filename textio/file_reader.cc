#include "textio/file_reader.h"

#include <algorithm>
#include <cstring>

namespace hwsdup {
namespace {

bool onlyBlanks(const ByteString& text) {
  return text.find_first_not_of(" \t") == ByteString::npos;
}

}  // namespace

FileReader::FileReader(const ByteString& path) {
  handle_ = sys().createFile(path.c_str(), kGenericRead, kOpenExisting);
  if (handle_ == kInvalidHandle) {
    noteFailure();
    return;
  }
  size_ = sys().getFileSize(handle_);
  sizeKnown_ = size_ != kInvalidFilePosition;
}

FileReader::~FileReader() {
  if (handle_ != kInvalidHandle) sys().closeHandle(handle_);
}

void FileReader::noteFailure() {
  failed_ = true;
  error_ = sys().lastSystemError();
}

bool FileReader::fill() {
  if (next_ < filled_) return true;
  if (handle_ == kInvalidHandle || failed_) return false;
  // A file of known size is read no further than its end, so that small
  // files take small buffers; at its end one byte is asked for, to see
  // the end.
  std::uint32_t want = kReadAheadBytes;
  if (sizeKnown_ && position_ <= size_) want = std::min(size_ - position_, want);
  want = std::max<std::uint32_t>(want, 1);
  if (capacity_ < want) {
    buffer_.reset(new unsigned char[want]);
    capacity_ = want;
  }
  std::uint32_t got = 0;
  filled_ = next_ = 0;
  if (!sys().readFile(handle_, buffer_.get(), want, &got)) {
    noteFailure();
    return false;
  }
  filled_ = got;
  position_ += got;
  return got > 0;
}

bool FileReader::readLine(ByteString* line, LineEnd* end) {
  line->clear();
  if (sizeKnown_ && position_ - (filled_ - next_) >= size_) return false;
  bool found = false;
  while (!found && fill()) {
    const unsigned char* from = buffer_.get() + next_;
    const std::size_t available = filled_ - next_;
    const void* lf = std::memchr(from, '\n', available);
    const std::size_t take =
        lf ? static_cast<std::size_t>(static_cast<const unsigned char*>(lf) - from) : available;
    // A line longer than what is read ahead gets room for the rest of the
    // file at once: growing it step by step would hold it twice while it
    // moves, and the room it does not fill is never touched.
    if (!lf && sizeKnown_ && line->size() + take >= kReadAheadBytes &&
        line->size() + take > line->capacity())
      line->reserve(line->size() + take + (size_ - std::min(position_, size_)));
    line->append(reinterpret_cast<const char*>(from), take);
    next_ += take;
    if (lf) {
      ++next_;
      found = true;
    }
  }
  if (failed_) return false;
  LineEnd ending = LineEnd::None;
  if (found) {
    ending = LineEnd::Lf;
    if (!line->empty() && line->back() == '\r') {
      line->pop_back();
      ending = LineEnd::CrLf;
    }
  } else if (onlyBlanks(*line)) {
    return false;
  }
  if (end) *end = ending;
  return true;
}

}  // namespace hwsdup
