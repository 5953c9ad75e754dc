/*
 * Searches by testing blocks with BytePair masks and then the remaining places one by one.
 * findByte goes through 32-byte blocks and hands what is left to findBytePair, while findLastByte
 * works back from the end.
 */
#include "text/byte_search.h"

namespace hwsdup {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

}  // namespace

std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair) {
  const std::size_t size = text.size(), distance = pair.distance();
  // Testing from first keeps the subtraction from wrapping. With size 20 and distance 3, last is
  // 16: one block covers places 0 to 15, reading up to byte 18, and place 16 is tested alone.
  if (from >= size || size - from <= distance) return kNone;
  const char* const bytes = text.data();
  const std::size_t last = size - 1 - distance;  // the last place a pair can start
  std::size_t at = from;
  for (; at + kMaskBytes <= last + 1; at += kMaskBytes)
    if (const unsigned mask = pair.maskAt(bytes + at)) return at + lowestSetBit(mask);
  for (; at <= last; ++at)
    if (pair.at(bytes + at)) return at;
  return kNone;
}

std::size_t findByte(std::string_view text, std::size_t from, char byte) {
  // Thirty-two places a test, for the long stretches a line end is looked
  // for in.
  const BytePair pair(byte, 0, byte);
  for (; text.size() > from && text.size() - from >= kWideMaskBytes; from += kWideMaskBytes)
    if (const std::uint32_t found = pair.wideMaskAt(text.data() + from))
      return from + lowestSetBit(found);
  return findBytePair(text, from, pair);
}

std::size_t findLastByte(std::string_view text, char byte) {
  const BytePair pair(byte, 0, byte);
  // end is one past the bytes still to search.
  std::size_t end = text.size();
  for (; end >= kMaskBytes; end -= kMaskBytes)
    if (const unsigned mask = pair.maskAt(text.data() + end - kMaskBytes))
      return end - kMaskBytes + highestSetBit(mask);
  while (end > 0)
    if (text[--end] == byte) return end;
  return kNone;
}

}  // namespace hwsdup
