// A project folder as a project file may name it: in any letter case, as
// Windows takes names (sys().foldCase), and so found and compared without
// folding the text it is looked for in.
#ifndef HWSDUP_APP_FOLDER_PATTERN_H
#define HWSDUP_APP_FOLDER_PATTERN_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/byte_search.h"
#include "text/byte_string.h"

namespace hwsdup {

class FolderPattern {
 public:
  explicit FolderPattern(const ByteString& folder);

  const ByteString& folder() const { return folder_; }
  std::size_t size() const { return folder_.size(); }

  // The offsets in the folder of its first and last single-byte characters
  // that no other byte folds to (as ':' or '\'), the same one when it has
  // one: every match has the folder's own bytes there. False when it has
  // none.
  bool anchors(std::size_t* first, std::size_t* last) const {
    *first = anchor_;
    *last = lastAnchor_;
    return anchor_ != ByteString::npos;
  }

  // Whether the bytes of `text` from `at` are the folder's, letter case
  // aside, taken as the folder's characters are: each of its characters
  // against as many bytes of the text, folded. When a character starts at
  // `at` and the text's characters from there end at at + size(), this is
  // whether those characters fold as the folder's do.
  bool matchesAt(std::string_view text, std::size_t at) const {
    const std::size_t n = folder_.size();
    if (n == 0 || at > text.size() || text.size() - at < n) return false;
    // Most references are written as the folder is.
    if (sameBytes(text.data() + at, folder_.data(), n)) return true;
    return asciiFolds_ ? matchesAsciiAt(text.data() + at) : matchesFoldedAt(text.data() + at);
  }

  // The first `at` at or after `from` where matchesAt holds, or npos.
  // The search skips to where the bytes that only the folder's bytes fold
  // to (as ':' or '\') stand as they do in the folder, when it has any.
  std::size_t find(std::string_view text, std::size_t from) const;

 private:
  // matchesAt for the folder's size of bytes from `bytes`, not written as
  // the folder is.
  bool matchesFoldedAt(const char* bytes) const;

  // matchesAt for an ASCII folder where ASCII folds to capitals: eight
  // bytes at a time (the last eight may overlap the ones before), each word
  // as it is or made capitals against the folder's.
  bool matchesAsciiAt(const char* bytes) const {
    const std::size_t n = folder_.size();
    for (std::size_t at = 0;; at += 8) {
      if (at + 8 > n) at = n - 8;
      const std::uint64_t text = eightBytes(bytes + at);
      if (text != eightBytes(folder_.data() + at) &&
          ((text & (0x80 * kEachByte)) || asciiCapitals(text) != eightBytes(folded_.data() + at)))
        return false;
      if (at + 8 == n) return true;
    }
  }

  static constexpr std::uint64_t kEachByte = 0x0101010101010101ull;

  static std::uint64_t eightBytes(const char* at) {
    std::uint64_t bytes;
    std::memcpy(&bytes, at, 8);
    return bytes;
  }

  // The eight bytes, of which none has its top bit set, with a to z made
  // capitals: a byte of a to z is one that adding 0x80 - 'a' takes to 0x80
  // or more and adding 0x7F - 'z' does not.
  static std::uint64_t asciiCapitals(std::uint64_t bytes) {
    const std::uint64_t fromA = bytes + (0x80 - 'a') * kEachByte;
    const std::uint64_t pastZ = bytes + (0x7F - 'z') * kEachByte;
    const std::uint64_t small = fromA & ~pastZ & (0x80 * kEachByte);
    return bytes - (small >> 2);
  }

  // Whether the byte can start a match (a first byte that folds as the
  // folder's first character may).
  bool canStart(unsigned char byte) const { return starts_[byte]; }

  ByteString folder_;
  ByteString folded_;  // the folder, folded
  // Where each character of the folder ends, by the folder's own walk.
  std::basic_string<std::size_t> characterEnds_;
  // See anchors(); npos when there is none.
  std::size_t anchor_ = ByteString::npos;
  std::size_t lastAnchor_ = ByteString::npos;
  bool singleBytesOnly_ = false;  // every character of the folder is one byte
  // The folder is ASCII, at least eight bytes, and the system folds ASCII
  // to capitals and nothing else: it is then compared eight bytes at a time.
  bool asciiFolds_ = false;
  bool starts_[256] = {};
  unsigned char foldedSingle_[256] = {};  // each byte alone, folded
};

// Whether the folder occurs in `text` (a name, say) anywhere, letter case
// aside, byte for byte.
bool holdsFolder(const ByteString& text, const FolderPattern& folder);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_PATTERN_H
