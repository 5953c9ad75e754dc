// finalPath of each backend: a symbolic link leads to its target, any other
// path is given back as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

TEST(FinalPath, ALinkLeadsToItsTargetAndAnyOtherPathStays) {
  testing_support::ScratchFolder folder;
  folder.write("ws01.hws", "[PROJECTS]\r\n");
  const SystemCalls& calls = nativeSystemCalls();
  std::string resolved;
  EXPECT_TRUE(calls.finalPath(folder.file("ws01.hws").c_str(), &resolved));
  EXPECT_EQ(folder.file("ws01.hws"), resolved);
  EXPECT_FALSE(calls.finalPath(folder.file("missing.hws").c_str(), &resolved));
  EXPECT_EQ(folder.file("missing.hws"), resolved);

  testing_support::ScratchFolder elsewhere;
  std::error_code error;
  std::filesystem::create_symlink(folder.file("ws01.hws"), elsewhere.file("link.hws"), error);
  if (error) GTEST_SKIP() << "no symbolic link: " << error.message();
  ASSERT_TRUE(calls.finalPath(elsewhere.file("link.hws").c_str(), &resolved));
  // The target as the system names it: the same file, whatever spelling.
  EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::path(resolved),
                                          std::filesystem::path(folder.file("ws01.hws"))))
      << resolved;
  EXPECT_NE(elsewhere.file("link.hws"), resolved);
}

}  // namespace
}  // namespace hwsdup
