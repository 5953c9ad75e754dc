// The Win32 backend's paths and sharing, against the system itself.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

// In code page 932 a character takes one or two bytes and becomes one UTF-16 unit, so a buffer of
// as many units as the text has bytes is large enough: "a" and one double-byte character are 3
// bytes and 2 units. The count returned cuts it to size; empty text or a failed conversion returns
// 0 and gives an empty string.
std::wstring wide(const std::string& text) {
  std::wstring out(text.size(), L'\0');
  int units = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), &out[0],
                                  static_cast<int>(out.size()));
  out.resize(units > 0 ? static_cast<std::size_t>(units) : 0);
  return out;
}

// The way back needs at most two bytes for each unit, hence the doubled buffer. A character that
// code page 932 lacks is replaced without notice, as no flag is asked for.
std::string narrow(const std::wstring& text) {
  std::string out(text.size() * 2, '\0');
  int bytes = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), &out[0],
                                  static_cast<int>(out.size()), nullptr, nullptr);
  out.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
  return out;
}

// The held-workspace look opens the workspace with DELETE access; a run
// that reads the workspace just then must not be refused.
TEST(Win32Sharing, AReadingOpenSharesTheDeletionOfALookThatHoldsTheFile) {
  ScratchFolder folder;
  folder.write("ws01.hws", "[PROJECTS]\r\n");
  const std::string path = folder.file("ws01.hws");
  // The look itself shares everything, so only its DELETE access can stand in the way: the system
  // refuses a later open that does not share deletion.
  HANDLE look = CreateFileW(wide(path).c_str(), DELETE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, look);
  const SystemCalls& calls = nativeSystemCalls();
  SysHandle reading = calls.createFile(path.c_str(), kGenericRead, kOpenExisting);
  EXPECT_NE(kInvalidHandle, reading) << calls.lastSystemError();
  // Closed before the writing open below, so that the refusal there is due to the look and not to
  // this handle.
  if (reading != kInvalidHandle) calls.closeHandle(reading);
  // Writing still shares nothing.
  EXPECT_EQ(kInvalidHandle, calls.createFile(path.c_str(), kGenericWrite, kOpenExisting));
  CloseHandle(look);
}

// The held-workspace look shares only deletion, for a moment: a reading
// open and a copy that meet it wait for it to go.
DWORD WINAPI closeAfterAMoment(LPVOID look) {
  // The delay gives the test's own thread time to meet the look while it is still open. This
  // thread owns the handle and closes it.
  Sleep(30);
  CloseHandle(static_cast<HANDLE>(look));
  return 0;
}

TEST(Win32Sharing, AReadAndACopyWaitForTheMomentOfALook) {
  ScratchFolder folder;
  folder.write("ws01.hws", "[PROJECTS]\r\n");
  const std::string path = folder.file("ws01.hws");
  const SystemCalls& calls = nativeSystemCalls();
  for (bool copy : {false, true}) {
    // Reading is not shared, so a single attempt to read or copy fails while the look is open.
    // Each pass needs a new look, since the thread closes the last one.
    HANDLE look = CreateFileW(wide(path).c_str(), DELETE, FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, look);
    HANDLE closer = CreateThread(nullptr, 0, closeAfterAMoment, look, 0, nullptr);
    ASSERT_NE(nullptr, closer);
    if (copy) {
      EXPECT_TRUE(calls.copyFile(path.c_str(), folder.file("copy.hws").c_str(), false))
          << calls.lastSystemError();
    } else {
      SysHandle reading = calls.createFile(path.c_str(), kGenericRead, kOpenExisting);
      EXPECT_NE(kInvalidHandle, reading) << calls.lastSystemError();
      if (reading != kInvalidHandle) calls.closeHandle(reading);
    }
    // The look must be gone before the next pass opens its own.
    WaitForSingleObject(closer, INFINITE);
    CloseHandle(closer);
  }
}

// \\?\C:\LONGFO~1\ws is \\?\C:\Long folder name\ws, as without the prefix.
TEST(Win32Paths, AVerbatimPathWithAShortNameIsLengthened) {
  ScratchFolder folder;
  folder.makeFolder("Long folder name");
  const std::string longPath = folder.file("Long folder name");
  wchar_t shortPath[MAX_PATH];
  const DWORD length = GetShortPathNameW(wide(longPath).c_str(), shortPath, MAX_PATH);
  ASSERT_GT(length, 0u);
  // On success the length leaves out the terminator; for a buffer too small it is the size needed.
  // Below MAX_PATH the path is therefore complete.
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  const std::string shortened = narrow(std::wstring(shortPath, length));
  // Where the system makes no short names both forms are equal, and the checks below would prove
  // nothing.
  ASSERT_NE(shortened, longPath) << "no short name to lengthen";
  std::string lengthened;
  ASSERT_TRUE(nativeSystemCalls().longPathName(shortened.c_str(), &lengthened));
  EXPECT_BYTES(longPath, lengthened);
  ASSERT_TRUE(nativeSystemCalls().longPathName(("\\\\?\\" + shortened).c_str(), &lengthened));
  EXPECT_BYTES("\\\\?\\" + longPath, lengthened);
}

}  // namespace
}  // namespace hwsdup
