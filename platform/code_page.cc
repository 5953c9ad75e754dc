/*
 * Asks the system's call table for the lead bytes first, because both folding passes depend on
 * them, then folds all single bytes and all pairs in one call each. Later folds only index the
 * stored results.
 */
#include "platform/code_page.h"

#include "platform/platform.h"

namespace hwsdup {

CodePage::CodePage() : doubleFolded_(0x10000) {
  for (int byte = 0; byte < 256; ++byte)
    lead_[byte] = sys().isLeadByte(static_cast<unsigned char>(byte));

  // Every single byte, folded in one call; a lead byte alone stays.
  char singles[256];
  // A space stands in for each lead byte, which would otherwise pair with the byte after it.
  for (int byte = 0; byte < 256; ++byte)
    singles[byte] = lead_[byte] ? ' ' : static_cast<char>(byte);
  sys().foldCase(singles, sizeof singles);
  for (int byte = 0; byte < 256; ++byte)
    singleFolded_[byte] = lead_[byte] ? static_cast<unsigned char>(byte)
                                      : static_cast<unsigned char>(singles[byte]);

  // Every pair of a lead byte and any second byte, folded in one call.
  std::vector<char> pairs;
  for (int lead = 0; lead < 256; ++lead) {
    if (!lead_[lead]) continue;
    for (int second = 0; second < 256; ++second) {
      pairs.push_back(static_cast<char>(lead));
      pairs.push_back(static_cast<char>(second));
    }
  }
  if (!pairs.empty()) sys().foldCase(pairs.data(), pairs.size());
  // Codes without a lead byte in front keep their own value.
  for (std::size_t code = 0; code < doubleFolded_.size(); ++code)
    doubleFolded_[code] = static_cast<std::uint16_t>(code);
  std::size_t at = 0;
  // Same order as the pairs were pushed, so `at` stays in step: 0x82 0x81 folded to 0x82 0x60
  // makes entry 0x8281 hold 0x8260.
  for (int lead = 0; lead < 256; ++lead) {
    if (!lead_[lead]) continue;
    for (int second = 0; second < 256; ++second, at += 2)
      doubleFolded_[static_cast<std::size_t>(lead << 8 | second)] = static_cast<std::uint16_t>(
          static_cast<unsigned char>(pairs[at]) << 8 | static_cast<unsigned char>(pairs[at + 1]));
  }
}

void CodePage::fold(char* text, std::size_t length) const {
  for (std::size_t at = 0; at < length; ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (!lead_[byte] || at + 1 == length) {
      text[at] = static_cast<char>(singleFolded_[byte]);
      continue;
    }
    const std::uint16_t folded = foldedPair(byte, static_cast<unsigned char>(text[at + 1]));
    text[at] = static_cast<char>(folded >> 8);
    text[at + 1] = static_cast<char>(folded & 0xFF);
    // Skips the second byte, which may look like an ASCII letter.
    ++at;
  }
}

const CodePage& codePage() {
  // Filled from whatever sys() gives at the first call, and not refreshed afterwards.
  static const CodePage table;
  return table;
}

}  // namespace hwsdup
