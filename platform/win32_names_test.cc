// What the Win32 backend reads of names and attributes that only the W
// calls see: a long name that code page 932 cannot hold ("cafe" with an
// accented e) reached through its 8.3 short name, and the hidden and
// system files that xcopy without /h leaves out.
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

std::wstring wide(const std::string& ansi) {
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                        nullptr, 0);
  std::wstring out(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &out[0], units);
  return out;
}

// The ANSI form of a path, or an empty string when a character is lost.
std::string ansi(const std::wstring& path) {
  BOOL lost = FALSE;
  const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(),
                                        static_cast<int>(path.size()), nullptr, 0, nullptr, &lost);
  if (bytes <= 0 || lost) return "";
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), static_cast<int>(path.size()),
                      &out[0], bytes, nullptr, nullptr);
  return out;
}

bool makeFile(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  return CloseHandle(file) != FALSE;
}

// A workspace given by its short name under a folder "cafe" with an
// accented e: the long form, which code page 932 cannot hold, is not taken
// in a look-alike's place ("caf?", or "cafe", another folder). The path
// stays as given, or names the same folder.
TEST(Win32Names, ALongNameCodePage932LacksIsNeverTakenForALookAlike) {
  ScratchFolder scratch;
  const std::wstring root = wide(scratch.path());
  const std::wstring accented = root + L"caf\u00e9";
  ASSERT_TRUE(CreateDirectoryW(accented.c_str(), nullptr));
  ASSERT_TRUE(makeFile(accented + L"\\ws01.hws"));
  ASSERT_TRUE(CreateDirectoryW((root + L"cafe").c_str(), nullptr));
  ASSERT_TRUE(makeFile(root + L"cafe\\other.hws"));

  std::vector<wchar_t> buffer(32768);
  const DWORD length = GetShortPathNameW((accented + L"\\ws01.hws").c_str(), buffer.data(),
                                         static_cast<DWORD>(buffer.size()));
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, buffer.size());
  const std::string shortPath = ansi(std::wstring(buffer.data(), length));
  if (shortPath.empty()) GTEST_SKIP() << "this file system gives no 8.3 name for the folder";
  SCOPED_TRACE(shortPath);

  const SystemCalls& calls = nativeSystemCalls();
  ASSERT_EQ(PathKind::File, calls.pathKind(shortPath.c_str()));
  std::string longPath = "unset";
  if (calls.longPathName(shortPath.c_str(), &longPath)) {
    EXPECT_EQ(PathKind::File, calls.pathKind(longPath.c_str())) << longPath;
    const std::string folder = longPath.substr(0, longPath.rfind('\\') + 1);
    EXPECT_EQ(PathKind::Missing, calls.pathKind((folder + "other.hws").c_str())) << longPath;
  }
}

// Hidden and system files are left out by the copy; a read-only one is
// copied.
TEST(Win32Names, HiddenAndSystemFilesAreLeftOutByTheCopy) {
  ScratchFolder scratch;
  const std::wstring root = wide(scratch.path());
  const struct {
    const char* name;
    DWORD attributes;
    bool leftOut;
  } cases[] = {
      {"plain.c", FILE_ATTRIBUTE_NORMAL, false},
      {"readonly.c", FILE_ATTRIBUTE_READONLY, false},
      {"hidden.c", FILE_ATTRIBUTE_HIDDEN, true},
      {"system.c", FILE_ATTRIBUTE_SYSTEM, true},
      {"both.c", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, true},
  };
  for (const auto& c : cases) {
    const std::wstring path = root + wide(c.name);
    ASSERT_TRUE(makeFile(path)) << c.name;
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), c.attributes)) << c.name;
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
    ASSERT_EQ(c.attributes & kept, GetFileAttributesW(path.c_str()) & kept)
        << c.name << ": the file system keeps no such attribute";
  }
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(nativeSystemCalls().listFolder(scratch.path().c_str(), &entries));
  EXPECT_EQ(std::size(cases), entries.size());
  for (const auto& c : cases) {
    bool listed = false;
    for (const FolderEntry& entry : entries)
      if (entry.name == c.name) {
        listed = true;
        EXPECT_EQ(c.leftOut, entry.leftOutByCopy) << c.name;
      }
    EXPECT_TRUE(listed) << c.name;
    SetFileAttributesW((root + wide(c.name)).c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

}  // namespace
}  // namespace hwsdup
