// canReplace of the Win32 backend against handles of other programs, as
// the system shares them.
#include <gtest/gtest.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

// A program that holds the file sharing every way, deleting too, still
// makes a replacement fail: the look finds it as Held. One that holds it
// sharing only reading (an editor) is found as well; once it lets go the
// file is replaceable again.
TEST(Win32CanReplace, AHandleThatSharesDeletingIsHeldToo) {
  testing_support::ScratchFolder folder;
  folder.write("ws01.hws", "[PROJECTS]\r\n");
  folder.write("new.hws", "[PROJECTS]\r\n[INFORMATION]\r\n");
  const std::string path = folder.file("ws01.hws");
  const SystemCalls& calls = nativeSystemCalls();
  for (DWORD share : {DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
                      DWORD{FILE_SHARE_READ}}) {
    SCOPED_TRACE(share);
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(Replaceable::Held, calls.canReplace(path.c_str()));
    // What the look foretells.
    EXPECT_FALSE(MoveFileExA(folder.file("new.hws").c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING));
    CloseHandle(held);
    EXPECT_EQ(Replaceable::Yes, calls.canReplace(path.c_str()));
  }
}

}  // namespace
}  // namespace hwsdup
