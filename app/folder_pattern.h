// A project folder as a project file may name it: in any letter case, as
// Windows takes names (sys().foldCase), and so found and compared without
// folding the text it is looked for in.
#ifndef HWSDUP_APP_FOLDER_PATTERN_H
#define HWSDUP_APP_FOLDER_PATTERN_H

#include <cstddef>
#include <string_view>

#include "text/byte_string.h"

namespace hwsdup {

class FolderPattern {
 public:
  explicit FolderPattern(const ByteString& folder);

  const ByteString& folder() const { return folder_; }
  std::size_t size() const { return folder_.size(); }

  // Whether the bytes of `text` from `at` are the folder's, letter case
  // aside, taken as the folder's characters are: each of its characters
  // against as many bytes of the text, folded. When a character starts at
  // `at` and the text's characters from there end at at + size(), this is
  // whether those characters fold as the folder's do.
  bool matchesAt(std::string_view text, std::size_t at) const;

  // The first `at` at or after `from` where matchesAt holds, or npos.
  // The search skips to a byte that only the folder's byte folds to (as ':'
  // or '\'), when the folder has one.
  std::size_t find(std::string_view text, std::size_t from) const;

 private:
  // Whether the byte can start a match (a first byte that folds as the
  // folder's first character may).
  bool canStart(unsigned char byte) const { return starts_[byte]; }

  ByteString folder_;
  ByteString folded_;  // the folder, folded
  // Where each character of the folder ends, by the folder's own walk.
  std::basic_string<std::size_t> characterEnds_;
  // The offset in the folder of a single-byte character that no other byte
  // folds to; npos when there is none. A separator is taken only when no
  // other is there, since paths hold many.
  std::size_t anchor_ = ByteString::npos;
  bool singleBytesOnly_ = false;  // every character of the folder is one byte
  bool starts_[256] = {};
  unsigned char foldedSingle_[256] = {};  // each byte alone, folded
};

// Whether the folder occurs in `text` (a name, say) anywhere, letter case
// aside, byte for byte.
bool holdsFolder(const ByteString& text, const FolderPattern& folder);

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_PATTERN_H
