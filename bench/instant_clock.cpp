// The benchmark's clock: the machine's time, but a sleep passes at once and
// moves the clock on by ten seconds, so the wait before a restart is over
// at its next reading and a call is measured up to the restart. The wait
// itself is measured apart, on the real clock.
#include <ctime>

#include "platform/platform.h"

namespace holva::platform {

namespace {
long long sleptMilliseconds = 0;
}  // namespace

LocalTime Now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const long long milliseconds = now.tv_nsec / 1000000 + sleptMilliseconds;
  const time_t seconds = now.tv_sec + static_cast<time_t>(milliseconds / 1000);
  tm local;
  localtime_r(&seconds, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(milliseconds % 1000)};
}

void SleepMilliseconds(int) { sleptMilliseconds += 10000; }

}  // namespace holva::platform
