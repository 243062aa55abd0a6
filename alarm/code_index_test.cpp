/*
 * Checks how the current code word is picked and how the index is stepped in SALA.SAN. A run keeps
 * the password lines it loaded, and the step looks for that remembered index line in the file as
 * it is now; the tests play the two against each other by changing or removing the file after
 * loading. The later ones fail single file operations and move the password file to another file
 * system, to show that a replacement leaves a whole file behind.
 */
#include "alarm/code_index.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "alarm/neighbour_list.h"
#include "core/cp437.h"
#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva {
namespace {

class CodeIndexTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});
  }
};

TEST_F(CodeIndexTest, AdvanceCodeIndexStepsTheIndexRoundFive) {
  // The next index is (n + 6) % 5, with 0 turned into 5: 4 gives 10 and so 5, while x reads as 0
  // and gives 1. The remainder keeps the sign, so -7 gives -1; 32767 + 6 wraps in 16 bits to
  // -32763, which leaves -3.
  const std::pair<std::string, std::string> cases[] = {
      {"1", "2"}, {"4", "5"}, {"5", "1"}, {"0", "1"}, {"x", "1"}, {"-7", "-1"}, {"32767", "-3"},
  };
  for (const auto& [before, after] : cases) {
    std::string file = testing::SamplePasswordFile();
    file.replace(file.rfind("1\r\n"), 3, before + "\r\n");
    WriteFile("SALA.SAN", file);
    // Each case needs its own run, because the step searches the file for the index line that the
    // run remembers.
    const RunContext run = LoadedRun({});
    AdvanceCodeIndex(run);
    std::string expected = file;
    expected.replace(expected.rfind(before + "\r\n"), before.size() + 2, after + "\r\n");
    EXPECT_EQ(ReadFile("SALA.SAN"), expected) << before;
  }
  EXPECT_FALSE(Exists(kPasswordTemporary));
}

// The copy ends at the index line, so whatever follows it is lost. The new file must also take
// over the access mode of the one it replaces.
TEST_F(CodeIndexTest, AdvanceCodeIndexDropsLinesAfterTheIndexAndKeepsPermissions) {
  WriteFile("SALA.SAN", testing::SamplePasswordFile(3) + "extra\r\nmore\r\n");
#ifndef _WIN32  // Windows' access rules are kept by the platform: win32_files_test
  chmod("SALA.SAN", 0600);
#endif
  AdvanceCodeIndex(LoadedRun({}));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(4));
#ifndef _WIN32
  struct stat info;
  ASSERT_EQ(stat("SALA.SAN", &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
}

TEST_F(CodeIndexTest, AdvanceCodeIndexOfAShortPasswordFileAddsOne) {
  WriteFile("SALA.SAN", testing::DosLines({"s1", "s2", "#comment", "s3", "", "c1"}));
  AdvanceCodeIndex(LoadedRun({}));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::DosLines({"s1", "s2", "#comment", "s3", "1"}));
}

TEST_F(CodeIndexTest, AnIndexLineThatIsGoneLeavesThePasswordFileAsItIs) {
  const RunContext run = LoadedRun({});  // line 9 read as "1"
  const std::string changed = testing::SamplePasswordFile(4);
  WriteFile("SALA.SAN", changed);
  AdvanceCodeIndex(run);
  EXPECT_EQ(ReadFile("SALA.SAN"), changed);
  EXPECT_FALSE(Exists(kPasswordTemporary));
  EXPECT_EQ(LogTexts().back(),
            Cp437("Virhe! Tiedostossa SALA.SAN ei ole koodi-indeksin riviä, indeksiä ei vaihdettu.")
                .str());
}

TEST_F(CodeIndexTest, AMissingPasswordFileIsReportedThenAFatalStop) {
  const RunContext interactive = LoadedRun({"OH2OP", "2"});
  std::remove("SALA.SAN");
  EXPECT_EQ(RunStep([&] { AdvanceCodeIndex(interactive); }), 103);
  // Just the first line is compared: the missing file is named on the console before the fatal
  // stop prints its own text.
  const std::string console = TakeConsole();
  EXPECT_EQ(console.substr(0, console.find("\r\n") + 2),
            Cp437("Virhe! Tiedosto SALA.SAN ei löydy.\r\n").str());
  EXPECT_TRUE(testing::EndsWithFatalStop(console, 103));
  EXPECT_EQ(LogTexts(), std::vector<std::string>{Cp437("Virhe! SALA.SAN ei löydy.").str()});

  // The file has to be back before the second run can load its passwords.
  WriteFile("SALA.SAN", testing::SamplePasswordFile());
  const RunContext server = LoadedRun({"received.msg"});
  std::remove("SALA.SAN");
  EXPECT_EQ(RunStep([&] { AdvanceCodeIndex(server); }), 103);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 103));
  EXPECT_FALSE(Exists("SALA.SAN"));
}

TEST_F(CodeIndexTest, CurrentCodeWordOnlyForIndexOneToFive) {
  // Pairs an index with its password file line, index + 3; 0 marks an index that must be refused.
  for (const auto& [index, line] : std::vector<std::pair<std::string, int>>{
           {"1", 4}, {"5", 8}, {"0", 0}, {"6", 0}, {"-1", 0}, {"x", 0}}) {
    std::string file = testing::SamplePasswordFile();
    file.replace(file.rfind("1\r\n"), 3, index + "\r\n");
    WriteFile("SALA.SAN", file);
    const auto word = CurrentCodeWord(LoadedRun({}));
    if (line == 0) {
      EXPECT_FALSE(word.has_value()) << index;
    } else {
      ASSERT_TRUE(word.has_value()) << index;
      EXPECT_EQ(word->str(), testing::CodeWord(line - 3));
    }
  }
}

TEST_F(CodeIndexTest, ACodeWordHasExactly78Characters) {
  for (const std::size_t length : {0u, 1u, 77u, 79u}) {
    std::string file = testing::SamplePasswordFile();
    file.replace(file.find(testing::CodeWord(1)), 78, std::string(length, 'w'));
    WriteFile("SALA.SAN", file);
    const RunContext run = LoadedRun({});
    EXPECT_FALSE(CurrentCodeWord(run).has_value()) << length;
    // The line number depends on the index alone. It stays 4 for a word of the wrong length, which
    // lets the broadcast name the faulty line in its report.
    EXPECT_EQ(CurrentCodeWordLine(run), 4);
  }
}

// Every platform call of a replacement failed in turn: the file is always
// the old one or the new one, whole. Only the last step, committing the
// directory after the rename, can fail with the new file already in place.
TEST_F(CodeIndexTest, AReplacementInterruptedAtAnyStepLeavesTheOldOrTheNewFile) {
  const std::string before = testing::SamplePasswordFile(2);
  const std::string after = testing::SamplePasswordFile(3);
  WriteFile("SALA.SAN", before);
  const RunContext clean = LoadedRun({});
  platform::sim::Reset();
  // A first pass without failures counts the file operations, which sets how many times the loop
  // has to run.
  AdvanceCodeIndex(clean);
  const int operations = platform::sim::FileOperationCount();
  ASSERT_GT(operations, 5);
  for (int k = 1; k <= operations; ++k) {
    WriteFile("SALA.SAN", before);
    const RunContext run = LoadedRun({});
    // Reset after loading, so that k counts from the first operation of the step itself and not
    // from those that loaded the run.
    platform::sim::Reset();
    platform::sim::InjectFailure(k, 5);
    const auto status = RunStep([&] { AdvanceCodeIndex(run); });
    TakeConsole();
    const std::string now = ReadFile("SALA.SAN");
    // No status means the step outlived the failure, and then the new index must be in place. A
    // stop before the last operation must leave the old file.
    if (!status) {
      EXPECT_EQ(now, after) << "a failure at " << k << " that the advance went on after";
    } else if (k < operations) {
      EXPECT_EQ(now, before) << "a failed advance at " << k << " of " << operations;
    } else {
      EXPECT_EQ(now, after) << "the directory commit after the rename";
    }
  }
}

// A rename cannot cross file systems, so the temporary file in the working directory cannot simply
// be moved over the target. Neither directory may keep a leftover afterwards.
TEST_F(CodeIndexTest, AReplacementAcrossFileSystemsWritesBesideTheTarget) {
  const std::optional<std::string> otherFileSystem = OtherFileSystemDirectory();
  if (!otherFileSystem) GTEST_SKIP() << "no second file system";
  const std::string& other = *otherFileSystem;
  const std::string passwords = other + "/SALA.SAN";
  WriteFile(passwords, testing::SamplePasswordFile(5));
  WriteConfig({});
  std::string config = ReadFile("HOLVA.SYS");
  config.replace(config.find("SALA.SAN"), 8, passwords);
  WriteFile("HOLVA.SYS", config);
  AdvanceCodeIndex(LoadedRun({}));
  EXPECT_EQ(ReadFile(passwords), testing::SamplePasswordFile(1));
  EXPECT_FALSE(Exists(kPasswordTemporary));
  EXPECT_FALSE(Exists(other + "/" + kPasswordTemporary));
}

}  // namespace
}  // namespace holva
