/*
 * Finds a folder's path in raw text bytes. The constructor folds the folder once into a key, notes
 * the size of its characters and picks an anchor byte where one exists. A search jumps between
 * occurrences of the anchor and has matchesAt confirm each candidate; without an anchor it tries
 * each offset in turn.
 */
#include "app/folder_pattern.h"

#include "platform/code_page.h"

namespace hwsdup {
namespace {

// A single byte as a folder's byte is compared: folded, "/" as "\".
unsigned char keyOf(unsigned char byte) {
  const unsigned char folded = codePage().foldedByte(byte);
  return folded == '/' ? '\\' : folded;
}

}  // namespace

FolderPattern::FolderPattern(const ByteString& folder)
    : folder_(folder), key_(folder), characterSizes_(folder.size(), '\0') {
  const CodePage& page = codePage();
  for (std::size_t at = 0; at < folder_.size();) {
    const auto byte = static_cast<unsigned char>(folder_[at]);
    // A lead byte that ends the folder has no partner and is kept as a single byte, so a size of 2
    // always has both its bytes inside the folder.
    if (page.isLeadByte(byte) && at + 1 < folder_.size()) {
      const std::uint16_t folded =
          page.foldedPair(byte, static_cast<unsigned char>(folder_[at + 1]));
      key_[at] = static_cast<char>(folded >> 8);
      key_[at + 1] = static_cast<char>(folded & 0xFF);
      characterSizes_[at] = 2;
      at += 2;
      continue;
    }
    key_[at] = static_cast<char>(keyOf(byte));
    characterSizes_[at] = 1;
    // A byte that no other byte folds to can only be matched by itself.
    if (anchor_ == ByteString::npos) {
      // In "C:\ws", "C" is also matched by "c" and counts 2, while ":" counts 1 and makes anchor_
      // 1.
      int matching = 0;
      for (int other = 0; other < 256; ++other)
        if (keyOf(static_cast<unsigned char>(other)) == keyOf(byte)) ++matching;
      if (matching == 1) anchor_ = at;
    }
    ++at;
  }
}

bool FolderPattern::matchesAt(std::string_view text, std::size_t at) const {
  const std::size_t n = folder_.size();
  // The test of `at` comes before the subtraction, which is unsigned and would wrap to a huge
  // length.
  if (n == 0 || at > text.size() || text.size() - at < n) return false;
  const CodePage& page = codePage();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + at);
  for (std::size_t i = 0; i < n;) {
    if (characterSizes_[i] == 1) {
      if (keyOf(bytes[i]) != static_cast<unsigned char>(key_[i])) return false;
      ++i;
      continue;
    }
    const std::uint16_t folded = page.foldedPair(bytes[i], bytes[i + 1]);
    if (static_cast<char>(folded >> 8) != key_[i] ||
        static_cast<char>(folded & 0xFF) != key_[i + 1])
      return false;
    i += 2;
  }
  return true;
}

std::size_t FolderPattern::find(std::string_view text, std::size_t from) const {
  const std::size_t n = folder_.size();
  if (n == 0 || from > text.size() || text.size() - from < n) return ByteString::npos;
  const std::size_t last = text.size() - n;  // the last place a match can start
  if (anchor_ == ByteString::npos) {
    for (std::size_t at = from; at <= last; ++at)
      if (matchesAt(text, at)) return at;
    return ByteString::npos;
  }
  // Only where the anchor's byte stands can a match be.
  for (std::size_t at = from + anchor_; at <= last + anchor_; ++at) {
    // `at` is the anchor's place, not the match's: with anchor_ 1, a ":" found at 2 means a match
    // tried at 1. Past last + anchor_ the folder's remaining bytes no longer fit.
    at = text.find(folder_[anchor_], at);
    if (at == std::string_view::npos || at > last + anchor_) return ByteString::npos;
    if (matchesAt(text, at - anchor_)) return at - anchor_;
  }
  return ByteString::npos;
}

}  // namespace hwsdup
