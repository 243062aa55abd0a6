// The simulated platform's own rules: its clock against the calendar of the
// standard library, its settings' text, its reproducible draws, its full
// disk and the count of what a run wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "platform/sim_control.h"
#include "station_fixture.h"
#include "system_call_faults.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace holva::platform {
namespace {

using namespace std::chrono;

// The local time `waited` milliseconds after `start`, by the calendar of
// the standard library (proleptic Gregorian, as the simulated clock).
LocalTime CalendarTime(const LocalTime& start, std::int64_t waited) {
  const sys_days day = year_month_day{year{start.year}, month{static_cast<unsigned>(start.month)},
                                      std::chrono::day{static_cast<unsigned>(start.day)}};
  const sys_time<milliseconds> at = day + hours{start.hour} + minutes{start.minute} +
                                    seconds{start.second} + milliseconds{waited};
  const sys_days atDay = floor<days>(at);
  const year_month_day date{atDay};
  const hh_mm_ss<milliseconds> time{at - atDay};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count()),
          static_cast<int>(time.subseconds().count())};
}

std::string Shown(const LocalTime& t) {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
  return text;
}

class SimPlatformTest : public testing::StationTest {};

// From every kind of day (the ends of months, leap days of every rule,
// the first years, both sides of 1970) and across every boundary a wait
// can cross.
TEST_F(SimPlatformTest, TheClockKeepsTheCalendar) {
  const LocalTime starts[] = {
      {0, 1, 1, 0, 0, 0, 0},         {0, 2, 29, 12, 0, 0, 0},      {0, 3, 1, 0, 0, 0, 0},
      {1, 1, 1, 0, 0, 0, 0},         {399, 12, 31, 23, 0, 0, 0},   {1600, 2, 29, 6, 30, 0, 0},
      {1899, 12, 31, 0, 0, 0, 0},    {1900, 2, 28, 23, 59, 59, 0}, {1900, 3, 1, 0, 0, 0, 0},
      {1969, 12, 31, 23, 59, 59, 0}, {1970, 1, 1, 0, 0, 0, 0},     {1995, 3, 5, 9, 7, 0, 0},
      {2000, 2, 29, 0, 0, 0, 0},     {2024, 1, 31, 12, 0, 0, 0},   {2026, 12, 31, 23, 59, 59, 0},
      {2100, 2, 28, 0, 0, 0, 0},     {2400, 2, 29, 0, 0, 0, 0},    {9999, 12, 31, 23, 59, 59, 0},
  };
  const std::int64_t waits[] = {0,
                                1,
                                999,
                                1000,
                                59'999,
                                3'600'000,
                                86'399'999,
                                86'400'000,
                                2'678'400'001LL,
                                31'622'412'345LL};
  for (const LocalTime& start : starts) {
    for (const std::int64_t wait : waits) {
      sim::Reset();
      sim::SetClock(start);
      for (std::int64_t left = wait; left > 0; left -= 86'400'000) {
        SleepMilliseconds(static_cast<int>(std::min<std::int64_t>(left, 86'400'000)));
      }
      EXPECT_EQ(Shown(Now()), Shown(CalendarTime(start, wait)))
          << Shown(start) << " + " << wait << " ms";
    }
  }
}

TEST(ParseClock, TakesAMomentOfTheCalendarAndNothingElse) {
  const struct {
    const char* text;
    std::optional<LocalTime> moment;
  } cases[] = {
      {"2026-12-22 10:00:59", LocalTime{2026, 12, 22, 10, 0, 59, 0}},
      {"2026-01-01 00:00:00", LocalTime{2026, 1, 1, 0, 0, 0, 0}},
      {"2026-12-31 23:59:59", LocalTime{2026, 12, 31, 23, 59, 59, 0}},
      {"2026-12-22 10:00:5", std::nullopt},
      {"2026-12-22 10:00:590", std::nullopt},
      {"2026-12-22T10:00:00", std::nullopt},
      {"2026/12-22 10:00:00", std::nullopt},
      {"2026-12/22 10:00:00", std::nullopt},
      {"2026-12-22_10:00:00", std::nullopt},
      {"2026-12-22 10-00:00", std::nullopt},
      {"2026-12-22 10:00-00", std::nullopt},
      {"202a-12-22 10:00:00", std::nullopt},
      {"2026-13-01 10:00:00", std::nullopt},
      {"2026-00-10 10:00:00", std::nullopt},
      {"2026-12-00 10:00:00", std::nullopt},
      {"2026-12-32 10:00:00", std::nullopt},
      {"2026-12-22 24:00:00", std::nullopt},
      {"2026-12-22 10:60:00", std::nullopt},
      {"2026-12-22 10:00:60", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<LocalTime> moment = sim::ParseClock(c.text);
    ASSERT_EQ(moment.has_value(), c.moment.has_value()) << c.text;
    if (moment) {
      EXPECT_EQ(Shown(*moment), Shown(*c.moment)) << c.text;
    }
  }
}

// A seed gives the draws of SplitMix64 from it, the same on every system,
// so that a drill's challenges come again.
TEST_F(SimPlatformTest, ASeedGivesTheSameDrawsEverywhere) {
  sim::SetSeed(1234567);
  const unsigned expected[] = {334262, 2804, 930993, 838359, 325310};
  for (const unsigned draw : expected) EXPECT_EQ(RandomBelow(1000003), draw);
}

// What still fits is written and the rest refused, as a real full disk
// does; a write that fits exactly is no failure.
TEST_F(SimPlatformTest, AFullDiskTakesWhatFitsAndNoMore) {
  sim::SetDiskFree(5);
  FileHandle file;
  ASSERT_EQ(platform::Files().Open("EXACT", OpenMode::kRemoveAndCreate, &file).code(), 0);
  EXPECT_EQ(platform::Files().Write(file, "12345").code(), 0);
  EXPECT_EQ(platform::Files().Write(file, "6").code(), 101);
  EXPECT_EQ(LastFailure().dosError, 101);
  EXPECT_EQ(LastFailure().operation, "write");
  EXPECT_EQ(LastFailure().path, "EXACT");
  EXPECT_EQ(LastFailure().reason, "No space left on device (holva-sim)");
  EXPECT_EQ(platform::Files().Close(file).code(), 0);
  EXPECT_EQ(ReadFile("EXACT"), "12345");

  sim::SetDiskFree(3);
  ASSERT_EQ(platform::Files().Open("PART", OpenMode::kRemoveAndCreate, &file).code(), 0);
  EXPECT_EQ(platform::Files().Write(file, "abcdef").code(), 101);
  EXPECT_EQ(platform::Files().Write(file, "g").code(), 101);
  EXPECT_EQ(platform::Files().Close(file).code(), 0);
  EXPECT_EQ(ReadFile("PART"), "abc");
}

// An environment variable set, or removed when empty (Windows has no
// setenv; its _putenv_s removes a variable given an empty value).
void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  if (*value == '\0') {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

// The report of a run: its operations, their kinds, and the bytes it wrote,
// from which a sweep of full disks takes its sizes.
TEST_F(SimPlatformTest, TheReportCountsTheBytesWritten) {
  const std::string report = directory_ + "/ops.txt";
  SetVariable("HOLVA_SIM_REPORT_OPS", report.c_str());
  BeginRun();
  SetVariable("HOLVA_SIM_REPORT_OPS", "");
  FileHandle file;
  ASSERT_EQ(platform::Files().Open("LOG", OpenMode::kRemoveAndCreate, &file).code(), 0);
  EXPECT_EQ(platform::Files().Write(file, "1234567").code(), 0);
  EXPECT_EQ(platform::Files().Close(file).code(), 0);
  EndOfRun(0);
  EXPECT_EQ(ReadFile("ops.txt"), "3 owc 7\no LOG\nw LOG\nc LOG\n");
}

// A power cut asked beyond the run's operations comes at the run's end, when
// the host has its output: what was not synced is lost. A disk only followed
// (as a test follows it) loses nothing at the end of a run.
TEST_F(SimPlatformTest, TheRunsEndCutsThePowerOnlyWhenACutWasAskedBeyondIt) {
  const struct {
    const char* cutAt;  // empty: the disk followed, no cut asked
    const char* left;
  } cases[] = {{"1000", "old"}, {"", "old new"}};
  for (const auto& c : cases) {
    sim::Reset();
    WriteFile("LOG", "old");
    if (*c.cutAt != '\0') {
      SetVariable("HOLVA_SIM_POWER_CUT", c.cutAt);
      BeginRun();
      SetVariable("HOLVA_SIM_POWER_CUT", "");
    } else {
      sim::FollowDurableDisk();
    }
    FileHandle file;
    ASSERT_EQ(platform::Files().Open("LOG", OpenMode::kAppend, &file).code(), 0);
    EXPECT_EQ(platform::Files().Write(file, " new").code(), 0);
    EXPECT_EQ(platform::Files().Close(file).code(), 0);
    EndOfRun(0);
    EXPECT_EQ(ReadFile("LOG"), c.left) << c.cutAt;
  }
}

// Nothing of one test's run is left for the next.
TEST_F(SimPlatformTest, AResetLeavesNoConsoleOutput) {
  WriteConsole("HOLVA > ");
  sim::Reset();
  EXPECT_EQ(sim::TakeConsoleOutput(), "");
}

TEST(ParseFailure, TakesAnOperationAndADosError) {
  const struct {
    const char* text;
    int operation, dosError;  // 0: refused
  } cases[] = {
      {"3:5", 3, 5}, {"1:1", 1, 1}, {"12:255", 12, 255}, {"3:0", 0, 0},  {"3:256", 0, 0},
      {"0:5", 0, 0}, {"x:5", 0, 0}, {"3:", 0, 0},        {"3:5x", 0, 0}, {"35", 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<sim::Failure> failure = sim::ParseFailure(c.text);
    EXPECT_EQ(failure ? failure->operation : 0, c.operation) << c.text;
    EXPECT_EQ(failure ? failure->dosError : 0, c.dosError) << c.text;
  }
}

// An injected fault is the operation's result and is recorded as the
// system's own failures are, for the sysop's line.
TEST_F(SimPlatformTest, AnInjectedFaultIsRecordedAsItsOperationsFailure) {
  WriteFile("LOG", "old");
  sim::InjectFailureOn(sim::OperationKind::kWrite, 2, 101);
  FileHandle file;
  ASSERT_EQ(platform::Files().Open("LOG", OpenMode::kAppend, &file).code(), 0);
  EXPECT_EQ(platform::Files().Write(file, "one").code(), 0);
  EXPECT_EQ(platform::Files().Write(file, "two").code(), 101);
  EXPECT_EQ(LastFailure().dosError, 101);
  EXPECT_EQ(LastFailure().operation, "write");
  EXPECT_EQ(LastFailure().path, "LOG");
  EXPECT_EQ(LastFailure().reason, "injected by holva-sim");
  EXPECT_EQ(platform::Files().Write(file, "three").code(), 0) << "the second write only";
  EXPECT_EQ(platform::Files().Close(file).code(), 0);
  EXPECT_EQ(ReadFile("LOG"), "oldonethree");
}

#ifdef __linux__
// A close that the system fails is the close's result under the count too.
TEST_F(SimPlatformTest, AFailedCloseOfTheMachinesFileIsReported) {
  const auto close = [] {
    FileHandle file;
    if (!platform::Files().Open("NEW", OpenMode::kRemoveAndCreate, &file).ok())
      return std::string("open");
    if (!testing::InjectSystemCallFaults(
            {{__NR_close, EIO, 0, static_cast<std::uint32_t>(file.descriptor)}})) {
      return std::string("no filter");
    }
    const platform::DosError error = platform::Files().Close(file);
    return error.code() == 101 ? std::string() : "close gave " + std::to_string(error.code());
  };
  EXPECT_EXIT(testing::ExitWithVerdict(close), ::testing::ExitedWithCode(0), "");
}

// HOLVA_SIM_STATION_WAIT=0: a drill's run finds the station locked and
// gives up at once, where the program would wait its time.
TEST_F(SimPlatformTest, AStationWaitOfNoneGivesUpAtOnce) {
  const int held = open(kStationLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const auto lock = [] {
    setenv("HOLVA_SIM_STATION_WAIT", "0", 1);
    BeginRun();
    int waited = -1;
    std::string holder;
    const int error = LockStation(5000, &waited, &holder);
    if (error != 5 || waited >= 1000) {
      return "lock gave " + std::to_string(error) + " after " + std::to_string(waited) + " ms";
    }
    return std::string();
  };
  EXPECT_EXIT(testing::ExitWithVerdict(lock), ::testing::ExitedWithCode(0), "");
  close(held);
}
#endif

}  // namespace
}  // namespace holva::platform
