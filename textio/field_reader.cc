#include "textio/field_reader.h"

#include "textio/channels.h"
#include "textio/field_scan.h"
#include "textio/input_targets.h"

namespace hwsdup {
namespace {

struct ChannelSource {
  std::int32_t channel;
  ByteRead read(unsigned char* byte) { return readChannelByte(channel, byte); }
  void back() { stepBackChannel(channel); }
};

}  // namespace

int readFields(std::int32_t channel) {
  ChannelSource source{channel};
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
