#include "drill/network/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace holva::drill {
namespace {

// The drill's own choice of a place for its stations: the sysop's TMPDIR
// when set, else the machine's RAM file system, else /tmp.
TEST(ScratchDirectoryTest, TakesTmpdirWhenSetAndDevShmOtherwise) {
  const char* before = std::getenv("TMPDIR");
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  setenv("TMPDIR", "/var/tmp", 1);
  EXPECT_EQ(ScratchDirectory(), std::filesystem::path("/var/tmp"));
  unsetenv("TMPDIR");
  const bool hasShm = std::filesystem::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0;
  EXPECT_EQ(ScratchDirectory(), std::filesystem::path(hasShm ? "/dev/shm" : "/tmp"));
  setenv("TMPDIR", "", 1);
  EXPECT_EQ(ScratchDirectory(), std::filesystem::path(hasShm ? "/dev/shm" : "/tmp"))
      << "an empty TMPDIR chooses nothing";
  if (saved) {
    setenv("TMPDIR", saved->c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace holva::drill
