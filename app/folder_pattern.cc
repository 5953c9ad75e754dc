#include "app/folder_pattern.h"

#include <cstdint>
#include <cstring>

#include "platform/platform.h"
#include "text/byte_search.h"

namespace hwsdup {
namespace {

bool isLead(unsigned char byte) { return sys().isLeadByte(byte); }

}  // namespace

FolderPattern::FolderPattern(const ByteString& folder) : folder_(folder), folded_(folder) {
  if (folder_.empty()) return;
  sys().foldCase(&folded_[0], folded_.size());
  for (std::size_t at = 0; at < folder_.size();) {
    at += isLead(static_cast<unsigned char>(folder_[at])) && at + 1 < folder_.size() ? 2 : 1;
    characterEnds_.push_back(at);
  }
  singleBytesOnly_ = characterEnds_.size() == folder_.size();
  // Each single byte as it folds on its own; a lead byte alone stays.
  unsigned char* const foldedSingle = foldedSingle_;
  char singles[256];
  std::size_t count = 0;
  for (int byte = 0; byte < 256; ++byte) {
    foldedSingle[byte] = static_cast<unsigned char>(byte);
    if (byte != 0 && !isLead(static_cast<unsigned char>(byte)))
      singles[count++] = static_cast<char>(byte);
  }
  char foldedSingles[256];
  std::memcpy(foldedSingles, singles, count);
  sys().foldCase(foldedSingles, count);
  for (std::size_t i = 0; i < count; ++i)
    foldedSingle[static_cast<unsigned char>(singles[i])] =
        static_cast<unsigned char>(foldedSingles[i]);

  // Whether ASCII folds to capitals and no other byte to ASCII, and the
  // folder is ASCII, at least eight bytes of it.
  asciiFolds_ = folder_.size() >= 8;
  for (int byte = 0; byte < 256; ++byte) {
    const int capital = byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte;
    asciiFolds_ = asciiFolds_ && (byte < 0x80 ? foldedSingle[byte] == capital
                                              : foldedSingle[byte] >= 0x80);
  }
  for (char c : folder_) asciiFolds_ = asciiFolds_ && static_cast<unsigned char>(c) < 0x80;
  if (asciiFolds_) {
    for (char c : folder_) {
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      small_ += letter ? static_cast<char>(c | 0x20) : c;
      letterBits_ += letter ? '\x20' : '\0';
    }
  }

  // A single-byte first character is matched by the bytes that fold as it
  // does; a double-byte one only by a lead byte, as folding keeps a
  // character's length.
  const unsigned char first = static_cast<unsigned char>(folded_[0]);
  for (int byte = 0; byte < 256; ++byte)
    starts_[byte] = characterEnds_[0] == 1 ? foldedSingle[byte] == first
                                           : isLead(static_cast<unsigned char>(byte));
  // The first and the last single-byte character that no other byte folds
  // to: a match has exactly those bytes there.
  int foldingTo[256] = {};  // how many bytes fold to each
  for (int byte = 0; byte < 256; ++byte) ++foldingTo[foldedSingle[byte]];
  std::size_t start = 0;
  for (std::size_t end : characterEnds_) {
    if (end - start == 1) {
      if (foldingTo[static_cast<unsigned char>(folded_[start])] == 1) {
        if (anchor_ == ByteString::npos) anchor_ = start;
        lastAnchor_ = start;
      }
    }
    start = end;
  }
}

bool FolderPattern::matchesFoldedAt(const char* bytes) const {
  const std::size_t n = folder_.size();
  if (!canStart(static_cast<unsigned char>(bytes[0]))) return false;
  if (singleBytesOnly_) {
    // The loop below, without the walk of character ends.
    for (std::size_t at = 0; at < n; ++at) {
      const unsigned char byte = static_cast<unsigned char>(bytes[at]);
      if (byte != static_cast<unsigned char>(folder_[at]) &&
          foldedSingle_[byte] != static_cast<unsigned char>(folded_[at]))
        return false;
    }
    return true;
  }
  std::size_t start = 0;
  for (std::size_t end : characterEnds_) {
    if (end - start == 1) {
      const unsigned char byte = static_cast<unsigned char>(bytes[start]);
      if (byte != static_cast<unsigned char>(folder_[start]) &&
          foldedSingle_[byte] != static_cast<unsigned char>(folded_[start]))
        return false;
    } else if (bytes[start] != folder_[start] || bytes[start + 1] != folder_[start + 1]) {
      char character[2] = {bytes[start], bytes[start + 1]};
      sys().foldCase(character, 2);
      if (character[0] != folded_[start] || character[1] != folded_[start + 1]) return false;
    }
    start = end;
  }
  return true;
}

std::size_t FolderPattern::find(std::string_view text, std::size_t from) const {
  const std::size_t n = folder_.size();
  if (n == 0 || from > text.size() || text.size() - from < n) return ByteString::npos;
  const std::size_t last = text.size() - n;  // the last place a match can start
  if (anchor_ != ByteString::npos) {
    // Where the anchors stand in the text for a match starting at `at`.
    const BytePair anchors(folder_[anchor_], lastAnchor_ - anchor_, folder_[lastAnchor_]);
    const std::string_view candidates = text.substr(0, last + lastAnchor_ + 1);
    for (std::size_t at = from + anchor_;; ++at) {
      at = findBytePair(candidates, at, anchors);
      if (at == ByteString::npos) return ByteString::npos;
      if (matchesAt(text, at - anchor_)) return at - anchor_;
    }
  }
  for (std::size_t at = from; at <= last; ++at)
    if (canStart(static_cast<unsigned char>(text[at])) && matchesAt(text, at)) return at;
  return ByteString::npos;
}

bool holdsFolder(const ByteString& text, const FolderPattern& folder) {
  return folder.find(text, 0) != ByteString::npos;
}

}  // namespace hwsdup
