#include "platform/wait_seconds.h"

#include <gtest/gtest.h>

#include <vector>

namespace holva::platform {
namespace {

// Minutes and seconds are counted round the hour; the wait is over at the
// target and at every reading past it.
TEST(WaitIsOver, AtTheTargetSecondAndPastItRoundTheHour) {
  struct Case {
    int m0, s0, n, minute, second;
    bool over;
  };
  const Case cases[] = {
      {12, 55, 10, 13, 4, false},  {12, 55, 10, 13, 5, true},   {12, 55, 10, 13, 30, true},
      {59, 50, 10, 59, 59, false}, {59, 50, 10, 0, 0, true},    {59, 51, 10, 0, 0, false},
      {59, 51, 10, 0, 1, true},    {58, 49, 10, 58, 58, false}, {58, 49, 10, 58, 59, true},
      {0, 0, 3599, 59, 58, false}, {0, 0, 3599, 59, 59, true},  {30, 30, 90, 32, 0, true},
      {30, 30, 90, 31, 59, false}, {5, 5, 0, 5, 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WaitIsOver(c.m0, c.s0, c.n, c.minute, c.second), c.over)
        << c.m0 << ":" << c.s0 << " + " << c.n << " at " << c.minute << ":" << c.second;
  }
}

// A clock that runs in steps of a given size for every sleep; it can jump.
class FakeClock : public WaitClock {
 public:
  FakeClock(int minute, int second, int millisecondsPerSleep)
      : millis_((minute * 60L + second) * 1000), step_(millisecondsPerSleep) {}
  LocalTime Read() override {
    ++reads_;
    LocalTime t;
    t.minute = static_cast<int>((millis_ / 60000) % 60);
    t.second = static_cast<int>((millis_ / 1000) % 60);
    t.millisecond = static_cast<int>(millis_ % 1000);
    return t;
  }
  void Sleep(int milliseconds) override {
    slept_ += milliseconds;
    if (milliseconds > longestSleep_) longestSleep_ = milliseconds;
    millis_ += step_ > 0 ? step_ : milliseconds;
  }
  int reads_ = 0;
  int longestSleep_ = 0;
  long slept_ = 0;
  long millis_;
  int step_;
};

TEST(WaitSecondsOn, EndsAtTheTargetSecondWithShortSleeps) {
  FakeClock clock(12, 55, 0);
  const long started = clock.millis_;
  WaitSecondsOn(clock, 10);
  const LocalTime end = clock.Read();
  EXPECT_EQ(end.minute, 13);
  EXPECT_EQ(end.second, 5);
  EXPECT_EQ(clock.millis_ - started, 10000);
  EXPECT_LE(clock.longestSleep_, 50);
  EXPECT_GT(clock.longestSleep_, 0);
}

TEST(WaitSecondsOn, AClockThatJumpsPastTheTargetEndsTheWaitAtOnce) {
  // The machine is held up: one sleep takes 25 seconds.
  FakeClock clock(59, 50, 25000);
  WaitSecondsOn(clock, 10);
  const LocalTime end = clock.Read();
  EXPECT_EQ(end.minute, 0);
  EXPECT_EQ(end.second, 15);
  EXPECT_EQ(clock.slept_, 50);
}

TEST(WaitSecondsOn, ZeroSecondsDoesNotSleep) {
  FakeClock clock(5, 5, 0);
  WaitSecondsOn(clock, 0);
  EXPECT_EQ(clock.slept_, 0);
}

}  // namespace
}  // namespace holva::platform
