// A folder's entries through the live backend: a name that code page 932
// cannot hold is shown with a '?' and still reached by its exact name, to
// flush and delete it; a folder's size, 0 as Windows lists it; and the
// looks the checks before writing take.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"

namespace hwsdup {
namespace {

using testing_support::ScratchFolder;

// "cafe" with an accented e on Windows; natively the byte 0xFF, which
// starts no code page 932 character. Either is shown as "caf?.c".
void writeUnshowableFile(const ScratchFolder& folder) {
#ifdef _WIN32
  const std::filesystem::path name = L"caf\u00e9.c";
#else
  const std::filesystem::path name = "caf\xff.c";
#endif
  std::ofstream(std::filesystem::path(folder.path()) / name, std::ios::binary) << "int cafe;\n";
}

const FolderEntry* entryShownAs(const std::vector<FolderEntry>& entries, const std::string& name) {
  for (const FolderEntry& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

TEST(FolderEntries, ANameCodePage932LacksIsShownWithAQuestionMarkAndReachedByItsExactName) {
  ScratchFolder folder;
  writeUnshowableFile(folder);
  folder.write("held.c", "held");
  const SystemCalls& calls = nativeSystemCalls();
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(calls.listFolder(folder.path().c_str(), &entries));
  ASSERT_EQ(2u, entries.size());
  const FolderEntry* unshowable = entryShownAs(entries, "caf?.c");
  const FolderEntry* held = entryShownAs(entries, "held.c");
  ASSERT_TRUE(unshowable && held);
  EXPECT_EQ(10u, unshowable->size);
  // The shown name opens nothing.
  EXPECT_EQ(PathKind::Missing, calls.pathKind(folder.file("caf?.c").c_str()));

  std::size_t failedAt = 99;
  EXPECT_TRUE(calls.flushFolderEntries(folder.path().c_str(), {*unshowable, *held}, &failedAt));
  SysHandle handle = calls.createFile(folder.file("held.c").c_str(), kGenericWrite, kOpenExisting);
  ASSERT_NE(kInvalidHandle, handle);
  EXPECT_FALSE(calls.flushFolderEntries(folder.path().c_str(), {*unshowable, *held}, &failedAt));
  EXPECT_EQ(1u, failedAt);
  EXPECT_EQ(testing_support::kSharingViolation, calls.lastSystemError());
  EXPECT_FALSE(calls.deleteFolderEntry(folder.path().c_str(), *held));
  calls.closeHandle(handle);

  EXPECT_TRUE(calls.deleteFolderEntry(folder.path().c_str(), *unshowable));
  ASSERT_TRUE(calls.listFolder(folder.path().c_str(), &entries));
  EXPECT_EQ(nullptr, entryShownAs(entries, "caf?.c"));
  // Gone is gone, also when the entry was not there.
  EXPECT_TRUE(calls.deleteFolderEntry(folder.path().c_str(), *unshowable));
}

// A folder is listed with size 0, as Windows lists it (a POSIX folder has
// a size of its own, 4096 on ext4), whatever it holds; a file with its
// bytes.
TEST(FolderEntries, AFolderHasSizeZero) {
  ScratchFolder folder;
  folder.makeFolder("Debug");
  folder.write(std::string("Debug") + testing_support::kSeparator + "out.abs", "binary");
  folder.makeFolder("empty");
  folder.write("main.c", "int main;\n");
  std::vector<FolderEntry> entries;
  ASSERT_TRUE(nativeSystemCalls().listFolder(folder.path().c_str(), &entries));
  ASSERT_EQ(3u, entries.size());
  const struct {
    const char* name;
    bool isFolder;
    std::uint64_t size;
  } expected[] = {{"Debug", true, 0}, {"empty", true, 0}, {"main.c", false, 10}};
  for (const auto& e : expected) {
    const FolderEntry* entry = entryShownAs(entries, e.name);
    ASSERT_TRUE(entry) << e.name;
    EXPECT_EQ(e.isFolder, entry->isFolder) << e.name;
    EXPECT_EQ(e.size, entry->size) << e.name;
  }
}

// A replacement fails while any other handle holds the file, also one
// that only reads and lets others read: no handle of the tool's shares
// deletion.
TEST(FolderEntries, AFileOpenElsewhereIsHeldAgainstItsReplacement) {
  ScratchFolder folder;
  folder.write("ws01.hws", "[PROJECTS]\r\n");
  const SystemCalls& calls = nativeSystemCalls();
  const std::string path = folder.file("ws01.hws");
  EXPECT_EQ(Replaceable::Yes, calls.canReplace(path.c_str()));
  for (std::uint32_t access : {kGenericRead, kGenericWrite}) {
    SysHandle handle = calls.createFile(path.c_str(), access, kOpenExisting);
    ASSERT_NE(kInvalidHandle, handle);
    EXPECT_EQ(Replaceable::Held, calls.canReplace(path.c_str())) << access;
    calls.closeHandle(handle);
  }
  EXPECT_EQ(Replaceable::Yes, calls.canReplace(path.c_str()));
  EXPECT_EQ(Replaceable::Unknown, calls.canReplace(folder.file("missing.hws").c_str()));

  std::uint64_t bytes = 0;
  std::uint32_t unit = 0;
  EXPECT_TRUE(calls.freeSpace(folder.path().c_str(), &bytes, &unit));
  EXPECT_GT(bytes, 0u);
  EXPECT_GT(unit, 0u);
  EXPECT_FALSE(calls.freeSpace(folder.file("missing").c_str(), &bytes, &unit));
}

}  // namespace
}  // namespace hwsdup
