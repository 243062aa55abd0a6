#include "platform/wait_seconds.h"

#include <gtest/gtest.h>

#include <vector>

namespace holva::platform {
namespace {

TEST(WaitTarget, CountsMinutesAndSecondsRoundTheHour) {
  struct Case {
    int m0, s0, n, minute, second;
  };
  const Case cases[] = {
      {12, 55, 10, 13, 5},
      {59, 50, 10, 0, 0},
      {58, 49, 10, 58, 59},
      {0, 0, 3599, 59, 59},
      {30, 30, 90, 32, 0},
  };
  for (const Case& c : cases) {
    const MinuteSecond target = WaitTarget(c.m0, c.s0, c.n);
    EXPECT_EQ(target.minute, c.minute) << c.m0 << ":" << c.s0;
    EXPECT_EQ(target.second, c.second) << c.m0 << ":" << c.s0;
  }
}

// A clock that runs in steps of a given size for every sleep; it can jump.
class FakeClock : public WaitClock {
 public:
  FakeClock(int minute, int second, int millisecondsPerSleep)
      : millis_((minute * 60 + second) * 1000),
        step_(millisecondsPerSleep) {}
  LocalTime Read() override {
    ++reads_;
    LocalTime t;
    t.minute = (millis_ / 60000) % 60;
    t.second = (millis_ / 1000) % 60;
    t.millisecond = millis_ % 1000;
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
