// flushFiles through the live backend: every file on the medium, or the
// first one that could not be flushed named, as each backend opens files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

TEST(FlushFiles, AllOfThemOrTheFirstThatFailed) {
  ScratchFolder folder;
  for (const char* name : {"a.c", "b.c", "c.c", "held.c"}) folder.write(name, name);
  const SystemCalls& calls = nativeSystemCalls();
  SysHandle held = calls.createFile(folder.file("held.c").c_str(), kGenericWrite, kOpenExisting);
  ASSERT_NE(kInvalidHandle, held);
  struct Case {
    const char* name;
    std::vector<std::string> files;
    bool flushed;
    std::size_t failedAt;
    // The error the call leaves for the failure's reason; 0: not checked.
    std::uint32_t error;
  };
  const Case cases[] = {
      {"none", {}, true, 0, 0},
      {"all", {"a.c", "b.c", "c.c"}, true, 0, 0},
      // A file not found is error 2 on both systems (ENOENT).
      {"a missing file", {"a.c", "b.c", "missing.c", "c.c"}, false, 2, 2},
      {"one held open, then a missing one", {"a.c", "held.c", "missing.c"}, false, 1,
       testing_support::kSharingViolation},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const std::string& name : c.files) paths.push_back(folder.file(name));
    std::size_t failedAt = 99;
    EXPECT_EQ(c.flushed, calls.flushFiles(paths, &failedAt)) << c.name;
    if (!c.flushed) {
      EXPECT_EQ(c.failedAt, failedAt) << c.name;
    }
    if (c.error != 0) {
      EXPECT_EQ(c.error, calls.lastSystemError()) << c.name;
    }
  }
  calls.closeHandle(held);
  // Many files, more than there are threads to flush them.
  std::vector<std::string> many;
  for (int i = 0; i < 40; ++i) {
    folder.write("m" + std::to_string(i), "x");
    many.push_back(folder.file("m" + std::to_string(i)));
  }
  std::size_t failedAt = 99;
  EXPECT_TRUE(calls.flushFiles(many, &failedAt));
  many.insert(many.begin() + 37, folder.file("missing.c"));
  EXPECT_FALSE(calls.flushFiles(many, &failedAt));
  EXPECT_EQ(37u, failedAt);
  // Found by another thread, named with that thread's error.
  EXPECT_EQ(2u, calls.lastSystemError());
}

}  // namespace
}  // namespace hwsdup
