// A project folder as a project file may name it: in any letter case, as
// Windows takes names (sys().foldCase), and so found and compared without
// folding the text it is looked for in.
#ifndef HWSDUP_APP_FOLDER_PATTERN_H
#define HWSDUP_APP_FOLDER_PATTERN_H

#include <cstddef>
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
    return matchesFrom(text.data() + at);
  }

  // matchesAt for the folder's size of bytes from `bytes`, all readable,
  // with a folder that is not empty.
  bool matchesFrom(const char* bytes) const {
    if (asciiFolds_) return matchesAsciiAt(bytes);
    // Most references are written as the folder is.
    return sameBytes(bytes, folder_.data(), folder_.size()) || matchesFoldedAt(bytes);
  }

  // The first `at` at or after `from` where matchesAt holds, or npos.
  // The search skips to where the bytes that only the folder's bytes fold
  // to (as ':' or '\') stand as they do in the folder, when it has any.
  std::size_t find(std::string_view text, std::size_t from) const;

 private:
  // matchesAt for the folder's size of bytes from `bytes`, not written as
  // the folder is.
  bool matchesFoldedAt(const char* bytes) const;

  // matchesAt for an ASCII folder where ASCII folds to capitals and no
  // other byte to ASCII: a byte matches a letter of the folder when, with
  // 0x20 set, it is the small letter, and any other byte when it is the
  // same.
  bool matchesAsciiAt(const char* bytes) const {
    return sameWithBitsSet(bytes, letterBits_.data(), small_.data(), folder_.size());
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
  // to capitals and nothing else: it is then compared many bytes at a time
  // (sameWithBitsSet), as small_ (its letters small) with letterBits_ (0x20
  // at each letter).
  bool asciiFolds_ = false;
  ByteString small_, letterBits_;
  bool starts_[256] = {};
  unsigned char foldedSingle_[256] = {};  // each byte alone, folded
};

// Whether the folder occurs in `text` (a name, say) anywhere, letter case
// aside, byte for byte.
bool holdsFolder(const ByteString& text, const FolderPattern& folder);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_PATTERN_H
