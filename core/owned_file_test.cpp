#include "core/owned_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "station_fixture.h"
#include "target_system.h"

namespace holva {
namespace {

class OwnedFileTest : public testing::StationTest {};

// The file open before is closed when another is opened in its place: a
// run that opens one file after another in the same reader never runs out
// of descriptors (DOS error 4, too many open files).
TEST_F(OwnedFileTest, OpeningAnotherFileClosesTheOneBefore) {
  HOLVA_LINUX_ONLY("counts the process's descriptors in /proc/self/fd");
  WriteFile("a.txt", "a");
  WriteFile("b.txt", "b");
  const auto openDescriptors = [] {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
  };
  const auto before = openDescriptors();
  OwnedFile file;
  for (int i = 0; i < 10; ++i) {
    ASSERT_EQ(file.Open(i % 2 == 0 ? "a.txt" : "b.txt", platform::OpenMode::kRead).code(), 0);
    EXPECT_EQ(openDescriptors(), before + 1) << i;
  }
  file.Close();
  EXPECT_EQ(openDescriptors(), before);
}

}  // namespace
}  // namespace holva
