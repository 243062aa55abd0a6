#include "core/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>

#include <cstdio>

#include "core/fatal.h"
#include "platform/platform.h"
#include "platform/sim_control.h"
#include "station_fixture.h"
#include "target_system.h"

namespace holva {
namespace {

class WholeFileTest : public testing::StationTest {
 protected:
  void Replace(const std::string& target, const std::string& contents) {
    TextWriter file;
    StopOnError(file.CreateNew("NEW.TMP"));
    file.WriteBytes(contents);
    CommitReplacement(file, target);
  }
};

TEST_F(WholeFileTest, TheNewFileTakesThePlaceAndThePermissionsOfTheOld) {
  HOLVA_LINUX_ONLY("permission bits (Windows' access rules: win32_files_test)");
  WriteFile("T.TXT", "old\r\n");
  chmod("T.TXT", 0640);
  Replace("T.TXT", "new\r\n");
  EXPECT_EQ(ReadFile("T.TXT"), "new\r\n");
  EXPECT_FALSE(Exists("NEW.TMP"));
  struct stat info;
  ASSERT_EQ(stat("T.TXT", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  Replace("MISSING.TXT", "first\r\n");
  EXPECT_EQ(ReadFile("MISSING.TXT"), "first\r\n");
}

// A file that already holds the lines is not replaced (its inode stays);
// any other bytes, a missing line end or a missing file are.
TEST_F(WholeFileTest, AnUnchangedFileIsLeftAsItIs) {
  struct Case {
    const char* before;  // nullptr: no file
    bool replaced;
  };
  const Case cases[] = {{"HAM\r\n", false}, {"ham\r\n", true},      {"HAM", true},
                        {"HAM\n", true},    {"HAM\r\nX\r\n", true}, {nullptr, true}};
  for (const Case& c : cases) {
    std::remove("M.MOD");
    std::uint64_t before = 0;
    if (c.before) {
      WriteFile("M.MOD", c.before);
      before = platform::Files().StatusOf("M.MOD").inode;
    }
    WriteWholeFileIfChanged("M.MOD", {"HAM"});
    EXPECT_EQ(ReadFile("M.MOD"), "HAM\r\n") << (c.before ? c.before : "none");
    const platform::FileStatus after = platform::Files().StatusOf("M.MOD");
    ASSERT_TRUE(after.exists);
    EXPECT_EQ(after.inode != before, c.replaced) << (c.before ? c.before : "none");
  }
}

// Every platform call of a replacement failed in turn: the file is always
// the old one or the new one, whole. Only the last step, committing the
// directory after the rename, can fail with the new file already in place.
TEST_F(WholeFileTest, AReplacementInterruptedAtAnyStepLeavesTheOldOrTheNewFile) {
  WriteFile("T.TXT", "old\r\n");
  platform::sim::Reset();
  Replace("T.TXT", "new\r\n");
  const int operations = platform::sim::FileOperationCount();
  ASSERT_GT(operations, 5);
  for (int k = 1; k <= operations; ++k) {
    WriteFile("T.TXT", "old\r\n");
    platform::sim::Reset();
    platform::sim::InjectFailure(k, 5);
    const auto status = RunStep([&] { Replace("T.TXT", "new\r\n"); });
    TakeConsole();
    const std::string now = ReadFile("T.TXT");
    if (!status) {
      EXPECT_EQ(now, "new\r\n") << "a failure at " << k << " that the replacement went on after";
    } else {
      EXPECT_EQ(now, k < operations ? "old\r\n" : "new\r\n") << "a failure at " << k;
    }
  }
}

TEST_F(WholeFileTest, AReplacementAcrossFileSystemsWritesBesideTheTarget) {
  const std::optional<std::string> other = OtherFileSystemDirectory();
  if (!other) GTEST_SKIP() << "no second file system";
  const std::string target = *other + "/T.TXT";
  WriteFile(target, "old\r\n");
  chmod(target.c_str(), 0640);
  Replace(target, "new\r\n");
  EXPECT_EQ(ReadFile(target), "new\r\n");
  EXPECT_FALSE(Exists("NEW.TMP"));
  EXPECT_FALSE(Exists(*other + "/NEW.TMP"));
  // The copy beside the target takes the target's permissions too.
  struct stat info;
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Across file systems every close is checked too, that of the new file, of
// the copy's source and of the copy: one that fails stops the replacement
// with the target as it was.
TEST_F(WholeFileTest, AFailedCloseAcrossFileSystemsLeavesTheTarget) {
  const std::optional<std::string> other = OtherFileSystemDirectory();
  if (!other) GTEST_SKIP() << "no second file system";
  const std::string target = *other + "/T.TXT";
  for (int close = 1; close <= 3; ++close) {
    WriteFile(target, "old\r\n");
    platform::sim::InjectFailureOn(platform::sim::OperationKind::kClose, close, 101);
    EXPECT_EQ(RunStep([&] { Replace(target, "new\r\n"); }), 101) << close;
    EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101)) << close;
    EXPECT_EQ(ReadFile(target), "old\r\n") << close;
  }
}

// The file is compared whole: lines that fill its first read exactly, with
// more after them, are still a change.
TEST_F(WholeFileTest, AFileWithMoreAfterTheLinesIsReplaced) {
  const String255 line = String255::Repeat('x', 254);  // 512 bytes in two lines
  const std::string lines = line.str() + "\r\n" + line.str() + "\r\n";
  for (const std::string& before : {lines + "more\r\n", lines}) {
    WriteFile("M.MOD", before);
    WriteWholeFileIfChanged("M.MOD", {line, line});
    EXPECT_EQ(ReadFile("M.MOD"), lines) << before.size();
  }
}

TEST_F(WholeFileTest, AWholeFileIsWrittenBesideAndRenamedOver) {
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  WriteWholeFile("HOLVA.MOD", {"HAM"});
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_FALSE(Exists("HOLVA.MOD.new"));
}

}  // namespace
}  // namespace holva
