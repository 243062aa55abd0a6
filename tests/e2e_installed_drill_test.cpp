// The programs as the installation lays them out: holva-sim, a helper of
// the drill and the tests, goes to libexec/holva and not beside the
// sysop's programs, and holva-drill, installed in bin, finds it there.
#include <gtest/gtest.h>

#include <filesystem>

#include "drill/network/process.h"
#include "target_system.h"
#include "temporary_directory.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

class InstalledDrillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
    work_ = MakeTemporaryDirectory("holva-installed");
  }
  void TearDown() override {
    if (!work_.empty()) fs::remove_all(work_);
  }

  fs::path work_;
};

TEST_F(InstalledDrillTest, TheDrillFindsHolvaSimWhereTheInstallationPutsIt) {
  // Into a root of its own, however the build's prefix is set.
  const fs::path root = work_ / "root";
  const fs::path prefix = root / fs::path(HOLVA_INSTALL_PREFIX).relative_path();
  const drill::ProcessResult install =
      drill::RunProcess(HOLVA_CMAKE_COMMAND, {"--install", HOLVA_BINARY_DIR}, work_.string(),
                        {{"DESTDIR", root.string()}});
  ASSERT_EQ(install.status, 0) << install.output << install.errors;
  EXPECT_TRUE(fs::is_regular_file(prefix / "libexec/holva/holva-sim"));
  EXPECT_FALSE(fs::exists(prefix / "bin/holva-sim"));
  const drill::ProcessResult run = drill::RunProcess(
      (prefix / "bin/holva-drill").string(),
      {"--quiet", "--work", (work_ / "drill").string(), "sample"}, work_.string(), {});
  EXPECT_EQ(run.status, 0) << run.output << run.errors;
}

}  // namespace
}  // namespace holva::testing
