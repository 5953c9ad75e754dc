#include "platform/posix_path.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

struct PathCase {
  std::string windowsForm, posixForm;
};

TEST(ToPosixPath, BackslashesBecomeSlashesOutsideDoubleByteCharacters) {
  const PathCase cases[] = {
      {"", ""},
      {"motor", "motor"},
      {"ws01\\motor\\motor.hwp", "ws01/motor/motor.hwp"},
      {"\\\\server\\share\\", "//server/share/"},
      {"/tmp/ws01/motor", "/tmp/ws01/motor"},
      // "hyou" and "so" of "sofuto": their second byte is 0x5C.
      {"ws\\\x95\x5c\\m", "ws/\x95\x5c/m"},
      {"\x83\x5c\x83\x74\x83\x67\\a", "\x83\x5c\x83\x74\x83\x67/a"},
      // Only the byte right after a lead byte is kept.
      {"\x95\x5c\\\\", "\x95\x5c//"},
      {"\x95\\\\", "\x95\\/"},
      // The edges of the two lead byte ranges, 0x81-0x9F and 0xE0-0xFC.
      {"\x81\\\x9f\\\xe0\\\xfc\\", "\x81\\\x9f\\\xe0\\\xfc\\"},
      {"\x80\\\xa0\\\xdf\\\xfd\\", "\x80/\xa0/\xdf/\xfd/"},
      // Half-width katakana (0xA1-0xDF) is one byte.
      {"\xb1\\\xb2", "\xb1/\xb2"},
      // A lead byte at the end has no second byte to keep.
      {"a\\\x95", "a/\x95"},
  };
  for (const PathCase& c : cases)
    EXPECT_BYTES(c.posixForm, toPosixPath(c.windowsForm.c_str()))
        << testing_support::hexBytes(c.windowsForm);
}

}  // namespace
}  // namespace hwsdup
