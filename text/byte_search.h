// Searches of a text for one byte, or for two bytes a fixed distance apart,
// sixteen bytes at a time where the processor has SSE2 (every build for
// Windows and for x86-64). Searching for a pair, as the first and last bytes
// of a word, stops far less often than searching for one of them, and each
// stop costs more than the bytes it skips.
#ifndef HWSDUP_TEXT_BYTE_SEARCH_H
#define HWSDUP_TEXT_BYTE_SEARCH_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define HWSDUP_HAS_SSE2 1
#include <emmintrin.h>
#endif

namespace hwsdup {

// How many bytes a mask below covers, one bit a byte from bit 0, and a
// wide one.
constexpr std::size_t kMaskBytes = 16;
constexpr std::size_t kWideMaskBytes = 2 * kMaskBytes;

// The bytes one mask looks for: `first` at a place and `second` `distance`
// bytes after it (the same byte at distance 0 for one byte alone).
class BytePair {
 public:
  BytePair(char first, std::size_t distance, char second)
      : first_(first), second_(second), distance_(distance)
#ifdef HWSDUP_HAS_SSE2
        , wantedFirst_(_mm_set1_epi8(first)), wantedSecond_(_mm_set1_epi8(second))
#endif
  {
  }

  BytePair() : BytePair('\0', 0, '\0') {}

  std::size_t distance() const { return distance_; }

  // Whether the pair stands at `at` (at[distance()] is readable).
  bool at(const char* at) const { return at[0] == first_ && at[distance_] == second_; }

  // Bit j set where the pair stands at at + j, for the kMaskBytes places from
  // `at` (the kMaskBytes + distance() bytes from `at` are readable).
  unsigned maskAt(const char* at) const {
#ifdef HWSDUP_HAS_SSE2
    return static_cast<unsigned>(_mm_movemask_epi8(placesAt(at)));
#else
    unsigned mask = 0;
    for (std::size_t j = 0; j < kMaskBytes; ++j)
      mask |= static_cast<unsigned>(this->at(at + j)) << j;
    return mask;
#endif
  }

  // maskAt for the kWideMaskBytes places from `at`.
  std::uint32_t wideMaskAt(const char* at) const {
    return maskAt(at) | static_cast<std::uint32_t>(maskAt(at + kMaskBytes)) << kMaskBytes;
  }

#ifdef HWSDUP_HAS_SSE2
  // Each byte all ones where the pair stands, for the places of maskAt.
  __m128i placesAt(const char* at) const {
    return _mm_and_si128(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), wantedFirst_),
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + distance_)),
                       wantedSecond_));
  }
#endif

 private:
  char first_, second_;
  std::size_t distance_;
#ifdef HWSDUP_HAS_SSE2
  __m128i wantedFirst_, wantedSecond_;
#endif
};

// Bit j set in *lineFeeds where at[j] is LF, and in *returns where it is
// CR, for the kWideMaskBytes places from `at`: each byte read once.
inline void lineEndMasks(const char* at, std::uint32_t* lineFeeds, std::uint32_t* returns) {
#ifdef HWSDUP_HAS_SSE2
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + kMaskBytes));
  auto mask = [&](char byte) {
    const __m128i wanted = _mm_set1_epi8(byte);
    return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, wanted))) |
           static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, wanted)))
               << kMaskBytes;
  };
  *lineFeeds = mask('\n');
  *returns = mask('\r');
#else
  std::uint32_t feeds = 0, crs = 0;
  for (std::size_t j = 0; j < kWideMaskBytes; ++j) {
    feeds |= static_cast<std::uint32_t>(at[j] == '\n') << j;
    crs |= static_cast<std::uint32_t>(at[j] == '\r') << j;
  }
  *lineFeeds = feeds;
  *returns = crs;
#endif
}

// The index of the lowest set bit of a mask that has one, 32 or 64 bits.
template <class Mask>
std::size_t lowestSetBit(Mask mask) {
  static_assert(std::is_unsigned<Mask>::value && sizeof(Mask) <= 8, "a mask of up to 64 bits");
#if defined(__GNUC__) || defined(__clang__)
  if constexpr (sizeof(Mask) <= sizeof(unsigned))
    return static_cast<std::size_t>(__builtin_ctz(mask));
  else
    return static_cast<std::size_t>(__builtin_ctzll(mask));
#else
  std::size_t bit = 0;
  for (; !(mask & 1u); mask >>= 1) ++bit;
  return bit;
#endif
}

// The index of the highest set bit of a mask that has one.
template <class Mask>
std::size_t highestSetBit(Mask mask) {
  static_assert(std::is_unsigned<Mask>::value && sizeof(Mask) <= 8, "a mask of up to 64 bits");
#if defined(__GNUC__) || defined(__clang__)
  if constexpr (sizeof(Mask) <= sizeof(unsigned))
    return static_cast<std::size_t>(8 * sizeof(unsigned) - 1 - __builtin_clz(mask));
  else
    return static_cast<std::size_t>(63 - __builtin_clzll(mask));
#else
  std::size_t bit = 0;
  while (mask >>= 1) ++bit;
  return bit;
#endif
}

// Short words, between two marks or at a place a search stops, are
// compared and copied without a call: as their first and last kWord bytes
// (count >= kWord), which may overlap and together cover them all.
template <std::size_t kWord>
bool sameEnds(const char* a, const char* b, std::size_t count) {
  return std::memcmp(a, b, kWord) == 0 &&
         std::memcmp(a + count - kWord, b + count - kWord, kWord) == 0;
}

template <std::size_t kWord>
void copyEnds(char* to, const char* from, std::size_t count) {
  char head[kWord], tail[kWord];
  std::memcpy(head, from, kWord);
  std::memcpy(tail, from + count - kWord, kWord);
  std::memcpy(to, head, kWord);
  std::memcpy(to + count - kWord, tail, kWord);
}

// Whether the `count` bytes from `a` and from `b` are the same.
inline bool sameBytes(const char* a, const char* b, std::size_t count) {
  if (count > 2 * kMaskBytes) {
#ifdef HWSDUP_HAS_SSE2
    // Sixteen at a time, the last sixteen perhaps over the ones before.
    for (std::size_t at = 0;; at += kMaskBytes) {
      if (at + kMaskBytes > count) at = count - kMaskBytes;
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
      const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) != 0xFFFF) return false;
      if (at + kMaskBytes == count) return true;
    }
#else
    return std::memcmp(a, b, count) == 0;
#endif
  }
  if (count >= 16) return sameEnds<16>(a, b, count);
  if (count >= 8) return sameEnds<8>(a, b, count);
  if (count >= 4) return sameEnds<4>(a, b, count);
  for (std::size_t at = 0; at < count; ++at)
    if (a[at] != b[at]) return false;
  return true;
}

// Whether each of the `count` bytes from `text` (count >= 8), with the
// bits of the byte at its place in `bits` set, is the byte at its place in
// `wanted`: a compare that takes a letter in either case when `bits` has
// 0x20 there and `wanted` the small letter. Sixteen or eight at a time, the
// last ones perhaps over the ones before.
inline bool sameWithBitsSet(const char* text, const char* bits, const char* wanted,
                            std::size_t count) {
#ifdef HWSDUP_HAS_SSE2
  if (count >= kMaskBytes) {
    auto same = [&](std::size_t at) {
      auto load = [at](const char* from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
      };
      return _mm_cmpeq_epi8(_mm_or_si128(load(text), load(bits)), load(wanted));
    };
    // Most folders are 16 to 32 bytes: their two halves at once.
    auto sameFrom = [&](std::size_t at) {
      return _mm_movemask_epi8(_mm_and_si128(same(at), same(count - kMaskBytes))) == 0xFFFF;
    };
    if (count <= 2 * kMaskBytes) return sameFrom(0);
    std::size_t at = 0;
    for (; at + 2 * kMaskBytes < count; at += kMaskBytes)
      if (_mm_movemask_epi8(same(at)) != 0xFFFF) return false;
    return sameFrom(at);
  }
#endif
  auto same = [&](std::size_t at) {
    std::uint64_t x, y, z;
    std::memcpy(&x, text + at, 8);
    std::memcpy(&y, bits + at, 8);
    std::memcpy(&z, wanted + at, 8);
    return (x | y) == z;
  };
  for (std::size_t at = 0; at + 8 < count; at += 8)
    if (!same(at)) return false;
  return same(count - 8);
}

// Copies 64 bytes, for a copy of fewer bytes that may read and write past
// them: without a test of its count. All are read before any is written.
inline void copy64(char* to, const char* from) {
#ifdef HWSDUP_HAS_SSE2
  __m128i words[4];
  for (int i = 0; i < 4; ++i)
    words[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * i));
  for (int i = 0; i < 4; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16 * i), words[i]);
#else
  char bytes[64];
  std::memcpy(bytes, from, 64);
  std::memcpy(to, bytes, 64);
#endif
}

// memcpy of the `count` bytes from `from` to `to`.
inline void copyBytes(char* to, const char* from, std::size_t count) {
  if (count > 64) {
    std::memcpy(to, from, count);
  } else if (count >= 32) {
    copyEnds<32>(to, from, count);
  } else if (count >= 16) {
    copyEnds<16>(to, from, count);
  } else if (count >= 8) {
    copyEnds<8>(to, from, count);
  } else if (count >= 4) {
    copyEnds<4>(to, from, count);
  } else {
    for (std::size_t i = 0; i < count; ++i) to[i] = from[i];
  }
}

// The least `at` >= `from` where `text[at]` is `byte` (npos: none).
std::size_t findByte(std::string_view text, std::size_t from, char byte);

// The greatest `at` where `text[at]` is `byte` (npos: none).
std::size_t findLastByte(std::string_view text, char byte);

// The least `at` >= `from` where the pair stands in `text` (npos: none).
std::size_t findBytePair(std::string_view text, std::size_t from, const BytePair& pair);

}  // namespace hwsdup

#endif  // HWSDUP_TEXT_BYTE_SEARCH_H
