#include "textio/file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fault_injection.h"
#include "tests/support/test_support.h"
#include "textio/file_reader.h"

namespace hwsdup {
namespace {

using testing_support::FaultPlan;
using testing_support::injectFault;
using testing_support::numbered;
using testing_support::ScratchFolder;

class FileWriterTest : public ::testing::Test {
 protected:
  testing_support::SystemCallsGuard guard;
  ScratchFolder folder;
};

TEST_F(FileWriterTest, CreateModesOnExistingAndMissingFiles) {
  folder.write("there", "old bytes");
  {
    FileWriter writer(folder.file("there"), FileWriter::Create::Always);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_TRUE(writer.write("new"));
  }
  EXPECT_BYTES("new", folder.read("there"));
  FileWriter lock(folder.file("there"), FileWriter::Create::OnlyNew);
  EXPECT_FALSE(lock.isOpen());
  EXPECT_FALSE(lock.write("x"));
  EXPECT_FALSE(lock.close());
  EXPECT_BYTES("new", folder.read("there"));
  FileWriter fresh(folder.file("fresh"), FileWriter::Create::OnlyNew);
  EXPECT_TRUE(fresh.isOpen());
  EXPECT_TRUE(fresh.close());
  EXPECT_BYTES("", folder.read("fresh"));
}

TEST_F(FileWriterTest, WritesOfAnySizeKeepTheirOrder) {
  // Small writes held back, one longer than the write-behind, and small
  // ones again, across a flush.
  std::string expected;
  FileWriter writer(folder.file("f"), FileWriter::Create::Always);
  for (std::size_t size : {std::size_t{10}, std::size_t{20}, kWriteBehindBytes - 5,
                           2 * kWriteBehindBytes + 3, std::size_t{1}, kWriteBehindBytes,
                           std::size_t{8}, std::size_t{7}}) {
    std::string text = numbered(size);
    text[0] = static_cast<char>('A' + expected.size() % 26);
    expected += text;
    ASSERT_TRUE(writer.write(text));
    if (size == 1) {
      ASSERT_TRUE(writer.flush());
    }
  }
  ASSERT_TRUE(writer.close());
  EXPECT_TRUE(expected == folder.read("f"));
}

// A write the system refuses, one held back until the close, and a close
// that fails are all told, with the error of the call that failed.
TEST_F(FileWriterTest, EveryFailureIsToldWithItsOwnError) {
  struct Case {
    const char* call;
    bool flushFirst;
  };
  for (const Case& c : {Case{"writeFile", false}, Case{"writeFile", true},
                        Case{"flushFile", true}, Case{"closeHandle", false}}) {
    FileWriter writer(folder.file("f"), FileWriter::Create::Always);
    ASSERT_TRUE(writer.isOpen());
    const auto fault = injectFault(FaultPlan{1, c.call});
    writer.write("held back");
    const bool flushed = c.flushFirst ? writer.flush() : true;
    const bool closed = writer.close();
    EXPECT_FALSE(flushed && closed) << c.call;
    EXPECT_EQ(testing_support::plausibleError(c.call), writer.error()) << c.call;
  }
}

// While the writer holds the file nobody else may open it; it is let go
// when the writer goes.
TEST_F(FileWriterTest, AHeldFileIsNobodyElses) {
  {
    FileWriter writer(folder.file("held"), FileWriter::Create::Always);
    ASSERT_TRUE(writer.isOpen());
    EXPECT_FALSE(FileReader(folder.file("held")).isOpen());
    EXPECT_FALSE(FileWriter(folder.file("held"), FileWriter::Create::Always).isOpen());
    EXPECT_FALSE(sys().copyFile(folder.file("held").c_str(), folder.file("copy").c_str(), false));
    writer.write("bytes");
  }
  EXPECT_BYTES("bytes", folder.read("held"));
  EXPECT_TRUE(FileWriter(folder.file("held"), FileWriter::Create::Always).isOpen());
}

}  // namespace
}  // namespace hwsdup
