// Code page 932 as the system reads it: which bytes lead a double-byte
// character, and how each character folds when names are compared.
//
// Both are taken from the call table (isLeadByte, foldCase) once, on first
// use, into one table. Every walk over characters and every compare of names
// reads that table: the path rules, the folder search of the project file
// rewrite and the separator tests all agree on where a character starts.
#ifndef HWSDUP_PLATFORM_CODE_PAGE_H
#define HWSDUP_PLATFORM_CODE_PAGE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hwsdup {

class CodePage {
 public:
  CodePage();

  bool isLeadByte(unsigned char byte) const { return lead_[byte]; }

  // Upper-cases `length` bytes in place, a character at a time, as
  // foldCase does: "motor" becomes "MOTOR", full-width a (0x82 0x81)
  // becomes full-width A (0x82 0x60). A lead byte without its second byte
  // stays as it is.
  void fold(char* text, std::size_t length) const;

  // One character folded: a single byte, or a lead byte and its second
  // byte as lead << 8 | second.
  unsigned char foldedByte(unsigned char byte) const { return singleFolded_[byte]; }
  std::uint16_t foldedPair(unsigned char lead, unsigned char second) const {
    return doubleFolded_[static_cast<std::size_t>(lead << 8 | second)];
  }

 private:
  bool lead_[256];
  unsigned char singleFolded_[256];
  // Indexed by lead byte << 8 | second byte.
  std::vector<std::uint16_t> doubleFolded_;
};

// The table, made on first use.
const CodePage& codePage();

}  // namespace hwsdup

#endif  // HWSDUP_PLATFORM_CODE_PAGE_H
