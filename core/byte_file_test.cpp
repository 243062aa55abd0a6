#include "core/byte_file.h"

#include <gtest/gtest.h>

#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva {
namespace {

using platform::sim::FileOperationCount;

class ByteFileTest : public testing::StationTest {};

// Each read of the file is one more chance of an error that stops the
// switch: bytes that are there come in one read, and only a read that
// reaches the end asks once more, to learn that nothing follows.
TEST_F(ByteFileTest, ReadsWhatIsThereInOneReadAndStopsAtTheEnd) {
  struct Case {
    std::size_t count;
    std::string bytes;
    int reads;
  };
  WriteFile("DIRMES.SYS", "0123456789");
  const Case cases[] = {{4, "0123", 1}, {6, "456789", 1}, {3, "", 1}};
  ByteFile file;
  ASSERT_EQ(file.OpenReadWrite("DIRMES.SYS").code(), 0);
  for (const Case& c : cases) {
    const int before = FileOperationCount();
    EXPECT_EQ(file.Read(c.count), c.bytes) << c.count;
    EXPECT_EQ(FileOperationCount() - before, c.reads) << c.count;
  }
  file.Close();
  ASSERT_EQ(file.OpenReadWrite("DIRMES.SYS").code(), 0);
  const int before = FileOperationCount();
  EXPECT_EQ(file.Read(20), "0123456789");
  EXPECT_EQ(FileOperationCount() - before, 2) << "the bytes, then the end";
  file.Close();
}

// The close is part of the write: a close that fails is the fatal stop,
// as a failed sync is, not left to the end of the file's scope, which
// would ignore it.
TEST_F(ByteFileTest, ACloseThatFailsIsAFatalStop) {
  WriteFile("DIRMES.SYS", "old header");
  ByteFile file;
  ASSERT_EQ(file.OpenReadWrite("DIRMES.SYS").code(), 0);
  file.Write("new");
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kClose, 1, 101);
  EXPECT_EQ(RunStep([&] { file.Close(); }), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(ReadFile("DIRMES.SYS"), "new header");
}

}  // namespace
}  // namespace holva
