// What lies in a station file's place when it is not a regular file: a
// FIFO, which a reader waits on for ever while the run holds the station's
// lock, and a directory where the lock file belongs. A run never waits on
// such a name: it stops with a line that says what the name is, or puts its
// own lock file in the place of one that is nobody's; holva-check names
// each such name without opening it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

// A run that waits on a FIFO is ended here, so that it fails the test
// instead of holding it up; no run of a station takes a tenth of this.
constexpr const char* kTimeout = "/usr/bin/timeout";
constexpr const char* kSecondsAllowed = "20";
constexpr int kTimedOut = 124;

// Unused on Linux: HOLVA_LINUX_ONLY gives the reason only where it skips.
[[maybe_unused]] constexpr const char* kNotLinux =
    "a FIFO is what a Linux account plants; Windows has none in a directory, and the Windows "
    "programs' lock is a named mutex, not a lock file";

// "HOLVA.SYS" as a test's name: HOLVA_SYS.
std::string TestName(const std::string& file) {
  std::string name;
  for (const char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

bool LockIsFree(const std::string& lockFile) {
  const int file = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return false;
  const bool free = flock(file, LOCK_EX | LOCK_NB) == 0;
  close(file);
  return free;
}

class NotRegularFileTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kNeighbourAaa});
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
  void MakeFifo(const std::string& name) {
    fs::remove(Path(name));
    ASSERT_EQ(mkfifo(Path(name).c_str(), 0600), 0) << name;
  }
  drill::ProcessResult TimedRun(const std::string& program, const std::vector<std::string>& words) {
    std::vector<std::string> timed = {kSecondsAllowed, program};
    timed.insert(timed.end(), words.begin(), words.end());
    return drill::RunProcess(kTimeout, timed, directory_,
                             {{"HOLVA_SIM_CLOCK", "2026-12-22 10:00:00"}, {"HOLVA_SIM_SEED", "1"}});
  }
};

struct FifoCase {
  std::string name;  // the station file that is a FIFO
  bool logInFirst;   // the command that reads it needs an operator logged in
  std::vector<std::string> words;
  int status;
};

void PrintTo(const FifoCase& c, std::ostream* out) { *out << c.name; }

class FifoInAFilesPlaceTest : public NotRegularFileTest,
                              public ::testing::WithParamInterface<FifoCase> {};

TEST_P(FifoInAFilesPlaceTest, StopsWithALineThatNamesItAndGivesTheStationBack) {
  HOLVA_LINUX_ONLY(kNotLinux);
  const FifoCase& c = GetParam();
  WriteFile("recv.msg",
            "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite A 7 7 7 7 7 Securite A\r\n\r\n/EX\r\n");
  if (c.logInFirst) LogIn();
  MakeFifo(c.name);

  const drill::ProcessResult run = TimedRun(HOLVA_SIM_PATH, c.words);
  ASSERT_NE(run.status, kTimedOut) << "the run waited on the FIFO " << c.name;
  EXPECT_EQ(run.status, c.status) << run.output << run.errors;
  EXPECT_TRUE(EndsWithFatalStop(run.output, 5)) << run.output;
  EXPECT_NE(run.errors.find(": open " + c.name + ": is a FIFO, not a regular file\n"),
            std::string::npos)
      << run.errors;
  EXPECT_TRUE(LockIsFree(Path("HOLVA.LCK")));
  struct stat info {};
  ASSERT_EQ(lstat(Path(c.name).c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "what is not HOLVA's stays where it was";
}

INSTANTIATE_TEST_SUITE_P(
    StationFiles, FifoInAFilesPlaceTest,
    ::testing::Values(FifoCase{"HOLVA.SYS", false, {"OH2OP", "0"}, 205},
                      FifoCase{"SALA.SAN", false, {"OH2OP", "0"}, 205},
                      FifoCase{"HOLVA.MOD", true, {"OH2OP", "2", "x", "x", "B"}, 205},
                      FifoCase{"HOLVA.NRO", false, {"recv.msg"}, 5}),
    [](const auto& info) { return TestName(info.param.name); });

// The production program, which waits two minutes for the station's lock
// where holva-sim can be told to wait less: a run behind one that hangs
// would wait the two minutes and stop.
TEST_F(NotRegularFileTest, TheProductionProgramStopsOnAFifoToo) {
  HOLVA_LINUX_ONLY(kNotLinux);
  MakeFifo("HOLVA.SYS");
  const drill::ProcessResult run = TimedRun(HOLVA_NORESTART_PATH, {"OH2OP", "0"});
  ASSERT_NE(run.status, kTimedOut) << "the run waited on the FIFO";
  EXPECT_EQ(run.status, 205) << run.output << run.errors;
  EXPECT_NE(run.errors.find(": open HOLVA.SYS: is a FIFO, not a regular file\n"), std::string::npos)
      << run.errors;
}

// The lock file is HOLVA's own: whatever else stands in its place and can be
// removed without losing anything is replaced by it; a directory with files
// in it is named.
TEST_F(NotRegularFileTest, ALockFileThatIsNoFileIsReplacedOrNamed) {
  HOLVA_LINUX_ONLY(kNotLinux);
  fs::create_directory(Path("HOLVA.LCK"));
  const drill::ProcessResult emptyDirectory = TimedRun(HOLVA_SIM_PATH, {"OH2OP", "0"});
  EXPECT_EQ(emptyDirectory.status, 1) << emptyDirectory.output << emptyDirectory.errors;
  struct stat info {};
  ASSERT_EQ(lstat(Path("HOLVA.LCK").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  MakeFifo("HOLVA.LCK");
  const drill::ProcessResult fifo = TimedRun(HOLVA_SIM_PATH, {"OH2OP", "0"});
  EXPECT_EQ(fifo.status, 1) << fifo.output << fifo.errors;
  ASSERT_EQ(lstat(Path("HOLVA.LCK").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));

  fs::remove(Path("HOLVA.LCK"));
  WriteFile("HOLVA.LCK/kept", "someone's file\n");
  const drill::ProcessResult full = TimedRun(HOLVA_SIM_PATH, {"OH2OP", "0"});
  EXPECT_EQ(full.status, 205);
  EXPECT_TRUE(EndsWithFatalStop(full.output, 5)) << full.output;
  EXPECT_NE(full.errors.find(": open HOLVA.LCK: is a directory with files in it, not the "
                             "station's lock file\n"),
            std::string::npos)
      << full.errors;
  EXPECT_EQ(ReadFile("HOLVA.LCK/kept"), "someone's file\n");
}

struct CheckCase {
  std::string name;     // the station file that is a FIFO
  std::string finding;  // what holva-check says of it
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CheckOfAFifoTest : public NotRegularFileTest,
                         public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckOfAFifoTest, NamesItWithoutWaitingOnIt) {
  HOLVA_LINUX_ONLY(kNotLinux);
  const CheckCase& c = GetParam();
  chmod(Path("SALA.SAN").c_str(), 0600);
  MakeFifo(c.name);
  const drill::ProcessResult check = TimedRun(std::string(HOLVA_TOOLS_DIR) + "/holva-check", {});
  ASSERT_NE(check.status, kTimedOut) << "holva-check waited on the FIFO " << c.name;
  EXPECT_EQ(check.status, 2) << check.output;
  EXPECT_NE(check.output.find(c.name + ": error: " + c.finding + "\n"), std::string::npos)
      << check.output;
}

const std::string kFifoFinding = "not a regular file but a FIFO: ";

INSTANTIATE_TEST_SUITE_P(
    StationFiles, CheckOfAFifoTest,
    ::testing::Values(
        CheckCase{"HOLVA.SYS", kFifoFinding + "no run of HOLVA can start"},
        CheckCase{"SALA.SAN", kFifoFinding + "every run of HOLVA stops as it opens it"},
        CheckCase{"HOLVA.MOD", kFifoFinding + "every run of HOLVA stops as it opens it"},
        CheckCase{"HOLVA.NRO", kFifoFinding + "every run of HOLVA stops as it opens it"},
        CheckCase{"MAIL.IN", kFifoFinding + "every run of HOLVA stops as it opens it"}),
    [](const auto& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace holva::testing
