#include "alarm/station_record.h"

#include <gtest/gtest.h>

#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva {
namespace {

// A line of HOLVA.NRO is read whole or not at all: a line with a field that
// does not read is dropped, so that a damaged line cannot put a wrong count
// or time in place of a sound one. A line that reads is written back the
// same (the fields in their own order).
TEST(StationRecordLine, ReadsWholeOrNotAtAll) {
  const std::string every = "OH2AAA stamp=2612250608/104 awaiting=2 wrong=3 offer=2612250607";
  const std::string sound[] = {
      "OH2AAA",
      every + " notified=2612250610 stranger=1 logins=4",
      "OH2AAA wrong=2 logins=1",
      "OH2AAA awaiting=1",
      "OH2AAA wrong=123456",
      "OH2OP-15 logins=1",
      "OH2ABCD-15 logins=1",  // the longest key, ten characters
  };
  for (const std::string& line : sound) {
    const std::optional<StationRecord> record = ParseRecordLine(line);
    ASSERT_TRUE(record.has_value()) << line;
    EXPECT_EQ(RecordLine(*record), line);
  }
  const char* const damaged[] = {
      "OH2AAA wrong=1234567",  // past six digits
      "OH2AAA wrong=12x",
      "OH2AAA wrong=",
      "OH2AAA awaiting=-1",
      "OH2AAA offer=2612",
      "OH2AAA offer=26122210x0",
      "OH2AAA notified=x612221000",
      "OH2AAA stamp=261222/104",  // a date of six digits
      "OH2AAA stamp=2612221000",  // no number
      "OH2AAA stamp=2612221000/",
      "OH2AAA foo=3",
      "OH2AAA wrong",
      "OH2OPERATOR1 logins=1",  // past ten characters
  };
  for (const char* line : damaged) EXPECT_FALSE(ParseRecordLine(line).has_value()) << line;
}

TEST(StationRecordLine, CountsAreKeptApart) {
  const std::optional<StationRecord> record = ParseRecordLine("OH2AAA wrong=2 logins=5");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->awaiting, 0);
  EXPECT_EQ(record->wrong, 2);
  EXPECT_EQ(record->logins, 5);
}

// The minutes between two record times ("yymmddhhmm"), across the hour, the
// day, the year and a leap day; a time that is not one counts as no time.
TEST(StationRecordClock, MinutesBetweenTimes) {
  struct Case {
    const char* from;
    const char* to;
    long minutes;
  };
  const Case cases[] = {
      {"2612221000", "2612221005", 5},    {"2612221059", "2612221100", 1},
      {"2612222359", "2612230000", 1},    {"2612312359", "2701010000", 1},
      {"2802282359", "2803010000", 1441}, {"2702282359", "2703010000", 1},
      {"2612221005", "2612221000", -5},   {"261222100", "2612221005", 0},
      {"26122210x0", "2612221005", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MinutesBetween(c.from, c.to), c.minutes) << c.from << " to " << c.to;
  }
}

TEST(StationRecordClock, IsTheLocalTimeToTheMinute) {
  platform::sim::SetClock({2026, 12, 22, 9, 5, 59, 0});
  EXPECT_EQ(RecordClock(), "2612220905");
  platform::sim::SetClock({2031, 1, 2, 23, 0, 0, 0});
  EXPECT_EQ(RecordClock(), "3101022300");
}

class StationRecordFileTest : public testing::StationTest {};

// HOLVA.NRO that is there but cannot be read stops the run with the error
// that the open met: taken as empty, the next write would lose every record.
TEST_F(StationRecordFileTest, AnUnreadableFileStopsTheRunWithItsError) {
  WriteFile("HOLVA.NRO", "OH2AAA wrong=2\r\n");
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kOpen, 1, 5);
  EXPECT_EQ(RunStep([] { static_cast<void>(RecordOf(String255::FromBytes("OH2AAA"))); }), 5);
  EXPECT_EQ(TakeConsole().substr(0, 18), "Runtime error 5 at");
  EXPECT_EQ(ReadFile("HOLVA.NRO"), "OH2AAA wrong=2\r\n");
}

}  // namespace
}  // namespace holva
