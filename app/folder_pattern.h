// A project folder as a project file may name it: in any letter case, as
// Windows compares names, and with either separator. "C:\WS01/Motor" names
// the folder C:\ws01\motor.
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

  // Whether the size() bytes of `text` from `at` are the folder, taken as
  // the folder's characters are: each character of the folder against as
  // many bytes of the text, both folded. False for an empty folder.
  bool matchesAt(std::string_view text, std::size_t at) const;

  // The first `at` at or after `from` where matchesAt holds, or npos.
  std::size_t find(std::string_view text, std::size_t from) const;

 private:
  ByteString folder_;
  // The folder folded, each "/" as "\": what a match folds to.
  ByteString key_;
  // Where a character of the folder starts, and its byte count there.
  ByteString characterSizes_;
  // The offset of a byte of the folder that only that byte matches (":" of
  // "C:\ws01\motor"), which the search looks for first; npos when none.
  std::size_t anchor_ = ByteString::npos;
};

}  // namespace hwsdup

#endif  // HWSDUP_APP_FOLDER_PATTERN_H
