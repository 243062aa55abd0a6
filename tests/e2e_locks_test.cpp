// Locks under stress: the host's import lock left behind by a program that
// died, a stale lock that cannot be removed, and several HOLVA runs in one
// station at once. No run waits more than one bounded wait, none spins, and
// concurrent runs never corrupt HOLVA.SYS.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/sim_control.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

using platform::sim::kRestartStatus;

namespace fs = std::filesystem;

const std::string kLockNotice =
    "Huom!  Lukko MAIL.lck ei vapautunut minuutissa, jatketaan ilman lukkoa.";

const std::vector<std::string> kThreeNeighbours = {kNeighbourAaa, kNeighbourBbb,
                                                   "OH2CCC 1 1 1 1 1      31 32 33 34 35"};

// The time of day of the log's last line, "HH:MM".
std::string TimeOfLastLogLine(const std::string& log) {
  const std::size_t start = log.rfind("\r\n", log.size() - 3);
  return log.substr(start == std::string::npos ? 11 : start + 2 + 11, 5);
}

void MakeOld(const std::string& path, int seconds) {
  const auto then = fs::file_time_type::clock::now() - std::chrono::seconds(seconds);
  fs::last_write_time(path, then);
}

class ImportLockTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation(kThreeNeighbours);
    WriteFile("HOLVA.MOD", "HAM\r\n");
    WriteFile("MAIL.IN", "SP OH2X @ OH2Y < OH2Z\r\nwaiting\r\nmail\r\n/EX\r\n");
  }
  void CheckCommandCWentOnAfterOneWait(const std::string& lockPath) {
    const drill::ProcessResult run = Command("C");
    EXPECT_EQ(run.status, kRestartStatus) << run.output;
    const std::vector<std::string> log = LogTexts();
    EXPECT_EQ(std::count(log.begin(), log.end(), kLockNotice), 1) << "one notice a run";
    // One minute of waiting from 10:00:00, then the ten seconds before the
    // restart: a wait for every hold and message would end past 10:03.
    EXPECT_EQ(TimeOfLastLogLine(ReadFile("HOLVA.LOG")), "10:01");
    EXPECT_EQ(drill::ParseImportFile(ReadFile("MAIL.IN")).size(), 3u) << "one alarm per neighbour";
    EXPECT_TRUE(fs::exists(lockPath)) << "a lock of another program is not HOLVA's to remove";
  }
};

// The host removes its own stale locks only after about five minutes.
TEST_F(ImportLockTest, ALockLeftBehindCostsOneMinuteARunNotAMinuteAMessage) {
  WriteFile("MAIL.lck", "");
  MakeOld(Path("MAIL.lck"), 600);
  CheckCommandCWentOnAfterOneWait(Path("MAIL.lck"));
}

// A reply to a received offer is the only write of its run: it waits for
// the host's lock as a hold does, and goes on after the minute.
TEST_F(ImportLockTest, AReplyWaitsForTheHostsLockBeforeItIsWritten) {
  WriteFile("MAIL.lck", "");
  WriteFile("recv.msg",
            "SP HOLVA < OH2AAA\nOH2AAA\nSecurite A 1 2 3 4 5 Securite A\r\n\r\n/EX\r\n");
  const drill::ProcessResult run = Holva({Path("recv.msg")});
  EXPECT_EQ(run.status, 0) << run.output;
  const std::vector<std::string> log = LogTexts();
  EXPECT_EQ(std::count(log.begin(), log.end(), kLockNotice), 1);
  EXPECT_EQ(TimeOfLastLogLine(ReadFile("HOLVA.LOG")), "10:01");
  EXPECT_EQ(drill::ParseImportFile(ReadFile("MAIL.IN")).size(), 2u)
      << "the waiting mail and the reply";
  EXPECT_TRUE(Exists("MAIL.lck"));
}

// A stale lock that HOLVA cannot remove (here a directory) is waited for
// like a fresh one, sleeping, for one minute.
TEST_F(ImportLockTest, AStaleLockThatCannotBeRemovedIsWaitedForNotSpunOn) {
  fs::create_directory(Path("MAIL.lck"));
  MakeOld(Path("MAIL.lck"), 7200);
  CheckCommandCWentOnAfterOneWait(Path("MAIL.lck"));
}

// The station lock, held here as another run would hold it.
class StationLock {
 public:
  explicit StationLock(const std::string& directory)
      : descriptor_(open((directory + "/HOLVA.LCK").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(flock(descriptor_, LOCK_EX), 0);
  }
  ~StationLock() { close(descriptor_); }

 private:
  int descriptor_;
};

TEST_F(ImportLockTest, ASecondRunWaitsForTheFirstAndSaysSo) {
  HOLVA_LINUX_ONLY(
      "the test holds the station by flock; the Windows programs' lock is a named "
      "mutex, tested in win32_files_test");
  std::thread holder([this] {
    StationLock lock(directory_);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const drill::ProcessResult run = Holva({"OH2OP", "0"});
  holder.join();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(LogTexts().front(), "Huom!  Toinen HOLVA-ajo oli kesken, odotettiin 1 s.");
}

TEST_F(ImportLockTest, ARunThatWaitsTooLongForTheStationStopsAndTouchesNothing) {
  HOLVA_LINUX_ONLY(
      "the test holds the station by flock; the Windows programs' lock is a named "
      "mutex, tested in win32_files_test");
  const std::string config = ReadFile("HOLVA.SYS");
  WriteFile("recv.msg",
            "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite A 7 7 7 7 7 Securite A\r\n\r\n/EX\r\n");
  StationLock lock(directory_);
  const drill::ProcessResult run =
      HolvaWith({Path("recv.msg")}, {{"HOLVA_SIM_STATION_WAIT", "200"}});
  EXPECT_EQ(run.status, 5);
  EXPECT_TRUE(EndsWithFatalStop(run.output, 5)) << run.output;
  EXPECT_NE(run.errors.find("lock HOLVA.LCK: holva_e2e_tests (PID "), std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find(") held it for 1 s"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFile("HOLVA.SYS"), config);
  EXPECT_TRUE(Exists("recv.msg")) << "the message waits for the next call";
}

// A lock on the station directory itself, which any local account that can
// read the directory could take, stalled every run for two minutes; the
// station's lock is its own lock file now, which only its user can open.
TEST_F(ImportLockTest, AnotherAccountsLockOnTheDirectoryStallsNothing) {
  HOLVA_LINUX_ONLY("flock and the lock file are the Linux station's");
  const int directory = open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_EQ(flock(directory, LOCK_EX), 0);
  const drill::ProcessResult run = HolvaWith({"OH2OP", "0"}, {{"HOLVA_SIM_STATION_WAIT", "2000"}});
  close(directory);
  EXPECT_EQ(run.status, 1) << run.output << run.errors;
  for (const std::string& line : LogTexts()) EXPECT_EQ(line.find("odotettiin"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(lstat(Path("HOLVA.LCK").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A program that is not HOLVA holding the lock file is named in the log, as
// the kernel's list of locks tells it; a link planted as the lock file is
// removed, not followed.
TEST_F(ImportLockTest, WhatHeldTheStationIsNamedAndALinkIsNeverFollowed) {
  HOLVA_LINUX_ONLY("flock and the lock file are the Linux station's");
  const std::string victim = directory_ + ".victim";
  drill::WriteBytes(victim, "the victim's own bytes\n");
  fs::create_symlink(victim, Path("HOLVA.LCK"));
  ASSERT_EQ(Holva({"OH2OP", "0"}).status, 1);
  EXPECT_EQ(drill::ReadBytes(victim), "the victim's own bytes\n");
  struct stat info {};
  ASSERT_EQ(lstat(Path("HOLVA.LCK").c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link was followed";
  fs::remove(victim);

  const drill::ProcessResult holder = drill::RunProcess(
      "/bin/sh",
      {"-c", "flock HOLVA.LCK sleep 1.5 & sleep 0.3; exec \"$0\" OH2OP 0", HOLVA_SIM_PATH},
      directory_, {{"HOLVA_SIM_CLOCK", "2026-12-22 10:00:00"}, {"HOLVA_SIM_SEED", "1"}});
  EXPECT_EQ(holder.status, 1) << holder.output << holder.errors;
  const std::vector<std::string> log = LogTexts();
  const auto named = std::find_if(log.begin(), log.end(), [](const std::string& line) {
    return line.rfind("Huom!  Aseman lukkoa piti flock (PID ", 0) == 0;
  });
  ASSERT_NE(named, log.end()) << ::testing::PrintToString(log);
  EXPECT_NE(named->find("), odotettiin "), std::string::npos) << *named;
}

// Runs of the production program (with a restart that does nothing; none
// of these calls switches) started all at once in one station: challenge
// offers from different neighbours, each of which rewrites HOLVA.SYS.
class ConcurrentRunsTest : public SimStationTest {
 protected:
  static std::string Neighbour(int k) { return "OH2N" + std::to_string(10 + k); }
  void LayOut(int stations) {
    for (const auto& entry : fs::directory_iterator(directory_)) fs::remove_all(entry.path());
    std::vector<std::string> entries;
    for (int k = 0; k < stations; ++k)
      entries.push_back(Neighbour(k) + " 1 2 3 4 5      11 12 13 14 15");
    WriteStation(entries);
    WriteFile("HOLVA.MOD", "HAM\r\n");
    for (int k = 0; k < stations; ++k) {
      WriteFile("offer" + std::to_string(k),
                "SP HOLVA @ OH2RAV < " + Neighbour(k) + "\n" + Neighbour(k) +
                    "\nSecurite A 7 7 7 7 7 Securite A\r\n\r\n/EX\r\n");
    }
  }
  std::vector<drill::ProcessResult> RunAtOnce(int runs) {
    std::vector<drill::ProcessResult> results(runs);
    std::vector<std::thread> threads;
    for (int k = 0; k < runs; ++k) {
      threads.emplace_back([this, k, &results] {
        results[k] = drill::RunProcess(HOLVA_NORESTART_PATH, {Path("offer" + std::to_string(k))},
                                       directory_, {});
      });
    }
    for (std::thread& thread : threads) thread.join();
    return results;
  }
  void CheckStation(int runs, const std::string& trial) {
    const std::string config = ReadFile("HOLVA.SYS");
    std::istringstream lines(config);
    std::vector<std::string> read;
    for (std::string line; std::getline(lines, line);) read.push_back(line);
    ASSERT_EQ(read.size(), 7u + runs) << trial << ":\n" << config;
    EXPECT_EQ(config.substr(0, 7), "OH2RAV\r") << trial;
    for (int k = 0; k < runs; ++k) {
      EXPECT_EQ(read[7 + k].substr(0, 22), Neighbour(k) + " 7 7 7 7 7" + std::string(6, ' '))
          << trial;
    }
    EXPECT_EQ(drill::ParseImportFile(ReadFile("MAIL.IN")).size(), static_cast<std::size_t>(runs))
        << trial;
    const std::vector<std::string> log = LogTexts();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& text) {
                              return text.find(" tyypin sanoma l") != std::string::npos;
                            }),
              runs)
        << trial;
    EXPECT_FALSE(Exists("NEWFILE.$$$")) << trial;
  }
  void Trials(int runs, int trials) {
    for (int trial = 0; trial < trials; ++trial) {
      LayOut(runs);
      const std::string what = std::to_string(runs) + " at once, trial " + std::to_string(trial);
      for (const drill::ProcessResult& result : RunAtOnce(runs)) {
        EXPECT_EQ(result.status, 0) << what << ": " << result.output << result.errors;
      }
      CheckStation(runs, what);
    }
  }
};

TEST_F(ConcurrentRunsTest, TwoOffersAtTheSameMomentBothLandWhole) { Trials(2, 50); }

TEST_F(ConcurrentRunsTest, TenOffersAtTheSameMomentAllLandWhole) { Trials(10, 10); }

}  // namespace
}  // namespace holva::testing
