/*
 * Polls a clock until the asked number of seconds has passed, comparing only minute and second
 * with those of the first reading.
 */
#include "platform/wait_seconds.h"

namespace holva::platform {

namespace {

constexpr int kSecondsPerHour = 3600;
constexpr int kPollMilliseconds = 50;

class PlatformClock : public WaitClock {
 public:
  LocalTime Read() override { return Now(); }
  void Sleep(int milliseconds) override { SleepMilliseconds(milliseconds); }
};

int SecondOfHour(int minute, int second) { return minute * 60 + second; }

}  // namespace

bool WaitIsOver(int startMinute, int startSecond, int seconds, int minute, int second) {
  // The added hour keeps the difference from going negative when the hour turns: from 59:50 to
  // 0:00 it is 0 - 3590 + 3600 = 10. The result stays below 3600, so seconds must too, or the wait
  // never ends.
  const int elapsed =
      (SecondOfHour(minute, second) - SecondOfHour(startMinute, startSecond) + kSecondsPerHour) %
      kSecondsPerHour;
  return elapsed >= seconds;
}

void WaitSecondsOn(WaitClock& clock, int seconds) {
  const LocalTime start = clock.Read();
  for (;;) {
    const LocalTime now = clock.Read();
    if (WaitIsOver(start.minute, start.second, seconds, now.minute, now.second)) {
      return;
    }
    // Sleeping only after the test lets a wait of zero seconds return without a sleep.
    clock.Sleep(kPollMilliseconds);
  }
}

void WaitSeconds(int seconds) {
  PlatformClock clock;
  WaitSecondsOn(clock, seconds);
}

}  // namespace holva::platform
