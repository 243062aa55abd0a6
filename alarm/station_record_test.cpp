#include "alarm/station_record.h"

#include <gtest/gtest.h>

#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva {
namespace {

// A line of HOLVA.NRO reads back as it was written, the largest values the
// readers take included: a stamp's nine-digit message number (the routing
// line's), counts of nine digits, a key of any length without a blank.
TEST(StationRecordLine, EveryValueWrittenReadsBack) {
  const std::string every = "OH2AAA stamp=2612250608/104 awaiting=2 wrong=3 offer=2612250607";
  const std::string widest =
      "OH2AAA stamp=9912312359/999999999 awaiting=999999999 wrong=999999999 logins=999999999 "
      "stale=999999999";
  const std::string sound[] = {
      "OH2AAA",
      every + " notified=2612250610 stranger=1 logins=4 stale=3 answered=1 conflict=2612250611",
      "OH2AAA wrong=2 logins=1",
      "OH2AAA awaiting=1",
      widest,
      "*UNLISTED notified=2612250610 unlisted=999999999",
      "OH2OP-15 logins=1",
      "OH2OPERATOR1 logins=1",  // a neighbour entry's callsign field may be longer
      "OH2\x1b\tA wrong=1",
  };
  for (const std::string& line : sound) {
    const std::optional<StationRecord> record = ParseRecordLine(line);
    ASSERT_TRUE(record.has_value()) << line;
    EXPECT_EQ(record->unread, "") << line;
    EXPECT_EQ(RecordLine(*record), line);
  }
}

// A count never passes what the reader takes back.
TEST(StationRecordLine, ACountStopsAtTheHighestThatReadsBack) {
  StationRecord record;
  record.callsign = String255::FromBytes("OH2AAA");
  record.wrong = kMostRecordCount - 1;
  CountOneMore(record.wrong);
  CountOneMore(record.wrong);
  EXPECT_EQ(record.wrong, kMostRecordCount);
  const std::optional<StationRecord> back = ParseRecordLine(RecordLine(record));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->wrong, kMostRecordCount);
}

// A field that does not read is kept as it stands, and the rest of its line
// is read: no write shortens the file. A field written anew takes the
// place of its unread form.
TEST(StationRecordLine, AFieldThatDoesNotReadIsKeptAndTheRestRead) {
  struct Case {
    const char* line;
    int wrong;         // what the line's sound count reads as
    const char* kept;  // what is kept unread
  };
  const Case cases[] = {
      {"OH2AAA awaiting=1234567890 wrong=2", 2, " awaiting=1234567890"},  // past nine digits
      {"OH2AAA wrong=2 awaiting=12x", 2, " awaiting=12x"},
      {"OH2AAA awaiting= wrong=2", 2, " awaiting="},
      {"OH2AAA awaiting=-1 wrong=2", 2, " awaiting=-1"},
      {"OH2AAA offer=2612 wrong=2", 2, " offer=2612"},
      {"OH2AAA notified=x612221000 wrong=2", 2, " notified=x612221000"},
      {"OH2AAA stamp=261222/104 wrong=2", 2, " stamp=261222/104"},
      {"OH2AAA stamp=2612221000 wrong=2", 2, " stamp=2612221000"},
      {"OH2AAA stamp=2612221000/1234567890 wrong=2", 2, " stamp=2612221000/1234567890"},
      {"OH2AAA foo=3 wrong=2", 2, " foo=3"},
      {"OH2AAA awaiting wrong=2", 2, " awaiting"},
  };
  for (const Case& c : cases) {
    const std::optional<StationRecord> record = ParseRecordLine(c.line);
    ASSERT_TRUE(record.has_value()) << c.line;
    EXPECT_EQ(record->wrong, c.wrong) << c.line;
    EXPECT_EQ(record->awaiting, 0) << c.line;
    EXPECT_EQ(record->unread, c.kept) << c.line;
    EXPECT_EQ(RecordLine(*record), std::string("OH2AAA wrong=2") + c.kept) << c.line;
  }
  std::optional<StationRecord> record = ParseRecordLine("OH2AAA awaiting=12x foo=3");
  ASSERT_TRUE(record.has_value());
  record->awaiting = 1;
  EXPECT_EQ(RecordLine(*record), "OH2AAA awaiting=1 foo=3");
  EXPECT_FALSE(ParseRecordLine("").has_value());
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
