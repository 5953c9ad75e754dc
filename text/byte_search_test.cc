#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

namespace hwsdup {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t pairByHand(const std::string& text, std::size_t from, char first,
                       std::size_t distance, char second) {
  for (std::size_t at = from; at + distance < text.size(); ++at)
    if (text[at] == first && text[at + distance] == second) return at;
  return kNone;
}

// Texts of every length around the sixteen bytes a step takes, with the
// bytes sought at every place, the edges among them: the searches agree
// with a search byte by byte.
TEST(ByteSearch, AgreesWithASearchByteByByte) {
  std::mt19937 random(5);
  for (std::size_t size = 0; size < 70; ++size) {
    for (int round = 0; round < 40; ++round) {
      std::string text(size, 'x');
      for (char& c : text) c = "ab\n\r"[random() % 4];
      const std::size_t from = size == 0 ? 0 : random() % (size + 2);
      const std::size_t distance = random() % 20;
      SCOPED_TRACE(text);
      // In a block of just its size, so that a read past it is caught.
      const std::unique_ptr<char[]> block(new char[size]);
      text.copy(block.get(), size);
      const std::string_view exact(block.get(), size);
      EXPECT_EQ(pairByHand(text, from, 'a', distance, 'b'),
                findBytePair(exact, from, BytePair('a', distance, 'b')))
          << "from " << from << " distance " << distance;
      EXPECT_EQ(pairByHand(text, from, '\n', 0, '\n'), findByte(exact, from, '\n'));
      EXPECT_EQ(text.rfind('\r'), findLastByte(exact, '\r'));
    }
  }
}

// Every length a word may have, with a difference at each place in turn,
// each of the two in a block of just its size.
TEST(ByteSearch, SameBytesSeesEveryByte) {
  for (std::size_t count = 0; count <= 40; ++count) {
    const std::unique_ptr<char[]> a(new char[count]), b(new char[count]);
    for (std::size_t at = 0; at < count; ++at) a[at] = b[at] = static_cast<char>('a' + at % 26);
    EXPECT_TRUE(sameBytes(a.get(), b.get(), count)) << count;
    for (std::size_t at = 0; at < count; ++at) {
      b[at] = '#';
      EXPECT_FALSE(sameBytes(a.get(), b.get(), count)) << count << " at " << at;
      b[at] = a[at];
    }
  }
}

// A word in mixed case against its small letters, with 0x20 for each
// letter: the same at every length, and not with any one byte changed,
// including a letter turned into the byte 0x20 below it.
TEST(ByteSearch, SameWithBitsSetSeesEveryByte) {
  for (std::size_t count = 8; count <= 72; ++count) {
    std::string text, bits, wanted;
    for (std::size_t at = 0; at < count; ++at) {
      const bool letter = at % 3 != 2;
      const char small =
          static_cast<char>(letter ? 'a' + at % 26 : '0' + at % 10);
      text += letter && at % 2 ? static_cast<char>(small - 0x20) : small;
      bits += letter ? '\x20' : '\0';
      wanted += small;
    }
    EXPECT_TRUE(sameWithBitsSet(text.data(), bits.data(), wanted.data(), count)) << count;
    for (std::size_t at = 0; at < count; ++at) {
      std::string changed = text;
      changed[at] = bits[at] ? '@' : '#';
      EXPECT_FALSE(sameWithBitsSet(changed.data(), bits.data(), wanted.data(), count))
          << count << " at " << at;
    }
  }
}

TEST(ByteSearch, CopyBytesCopiesEachByteAndNoMore) {
  for (std::size_t count = 0; count <= 72; ++count) {
    const std::unique_ptr<char[]> from(new char[count]), to(new char[count + 1]);
    for (std::size_t at = 0; at < count; ++at) from[at] = static_cast<char>('a' + at % 26);
    to[count] = '#';
    copyBytes(to.get(), from.get(), count);
    EXPECT_EQ(std::string(from.get(), count), std::string(to.get(), count)) << count;
    EXPECT_EQ('#', to[count]) << count;
  }
}

}  // namespace
}  // namespace hwsdup
