#include "textio/field_reader.h"

#include "textio/channels.h"
#include "textio/field_scan.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

// Reads straight from the channel's read-ahead, and tells the channel what
// it took when it is done.
class ChannelSource {
 public:
  explicit ChannelSource(std::int32_t channel) : channel_(channel) {}
  ~ChannelSource() { takeFromChannel(channel_, used_); }
  ChannelSource(const ChannelSource&) = delete;
  ChannelSource& operator=(const ChannelSource&) = delete;

  ByteRead read(unsigned char* byte) {
    if (used_ == count_) {
      takeFromChannel(channel_, used_);
      used_ = 0;
      ByteRead got = peekChannel(channel_, &bytes_, &count_);
      if (got != ByteRead::Byte) return got;
    }
    *byte = bytes_[used_++];
    return ByteRead::Byte;
  }
  // Only ever over the byte just read, which is in the current view.
  void back() { --used_; }

 private:
  std::int32_t channel_;
  const unsigned char* bytes_ = nullptr;
  std::size_t count_ = 0;
  std::size_t used_ = 0;
};

}  // namespace

int readFields(std::int32_t channel) {
  ChannelSource source(channel);
  const int targets = inputTargetCount();
  int stored = 0;
  for (; stored < targets; ++stored) {
    const InputTarget& target = inputTargetList[static_cast<std::size_t>(stored)];
    ByteString field;
    if (!scanField(source, target.typeCode != kText, &field)) break;
    storeField(field.c_str(), target);
  }
  return stored;
}

}  // namespace hwsdup
