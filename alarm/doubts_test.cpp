#include "alarm/doubts.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/cp437.h"
#include "station_fixture.h"

namespace holva {
namespace {

// The sysop hears of the 3rd and 10th wrong answer in a row, and of every
// tenfold of them after: the 30th, the 100th, the 300th.
TEST(ReportedCounts, AreThreeAndTenAndTheirTenfolds) {
  for (int count : {3, 10, 30, 100, 300, 1000, 3000}) {
    EXPECT_TRUE(IsReportedCount(count)) << count;
  }
  for (int count : {0, 1, 2, 4, 9, 11, 13, 20, 33, 90, 101, 110, 200, 301, 1100}) {
    EXPECT_FALSE(IsReportedCount(count)) << count;
  }
}

// A stamp may stand a day ahead of the station's clock (a host's time zone
// and drift), not a minute more; the day counts across the month and year.
TEST(StampAhead, IsMoreThanADayAfterTheClock) {
  struct Case {
    const char* stamp;
    const char* now;
    bool ahead;
  };
  const Case cases[] = {
      {"2612231000", "2612221000", false}, {"2612231001", "2612221000", true},
      {"2701010959", "2612311000", false}, {"2701011001", "2612311000", true},
      {"9912312359", "2612221000", true},  {"2612210000", "2612221000", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StampIsAheadOfClock(OriginStamp{"OH3RBB", c.stamp, 1}, c.now), c.ahead)
        << c.stamp << " at " << c.now;
  }
}

class DoubtsTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({"OH3RBB 1 2 3 4 5      11 12 13 14 15"});
  }
  void At(int hour, int minute) { platform::sim::SetClock({2026, 12, 22, hour, minute, 0, 0}); }
  // How many notices the sysop has been sent so far.
  std::size_t Notices() const {
    const std::string mail = ReadFile("MAIL.IN");
    std::size_t count = 0;
    for (std::size_t at = mail.find("SP OH2SYS"); at != std::string::npos;
         at = mail.find("SP OH2SYS", at + 1)) {
      ++count;
    }
    return count;
  }
  const String255 sender_ = String255::FromBytes("OH3RBB");
};

TEST_F(DoubtsTest, TheSysopHearsOfADoubtAgainOnceAnHourHasPassed) {
  const RunContext run = LoadedRun({"recv.msg"});
  const std::vector<std::pair<int, std::size_t>> minutesAndNotices = {
      {5, 1}, {64, 1}, {65, 2}, {66, 2}};
  for (const auto& [minutes, notices] : minutesAndNotices) {
    At(10 + minutes / 60, minutes % 60);
    ASSERT_EQ(RunStep([&] { DoubtUnawaitedReply(run, sender_); }), std::nullopt);
    EXPECT_EQ(Notices(), notices) << "at 10:00 + " << minutes << " minutes";
  }
}

// A second offer is doubted from the very minute of the first up to ten
// minutes after it, not at ten.
TEST_F(DoubtsTest, ASecondOfferIsDoubtedWithinTenMinutes) {
  for (int minutes : {0, 9, 10}) {
    std::remove("HOLVA.LOG");
    std::remove("HOLVA.NRO");
    const RunContext run = LoadedRun({"recv.msg"});
    At(10, 0);
    ASSERT_EQ(RunStep([&] { TakeOffer(run, sender_, std::nullopt); }), std::nullopt);
    At(10, minutes);
    ASSERT_EQ(RunStep([&] { TakeOffer(run, sender_, std::nullopt); }), std::nullopt);
    const std::vector<std::string> doubted = {"Huom!  Toinen A tyypin sanoma OH3RBB:lta " +
                                              std::to_string(minutes) +
                                              Cp437(" minuutin sisällä.").str()};
    EXPECT_EQ(LogTexts(), minutes < 10 ? doubted : std::vector<std::string>{}) << minutes;
  }
}

}  // namespace
}  // namespace holva
