// The wait before the restart. A switch asks for ten seconds so that the
// disks settle; the wait ends at the first clock reading at or past the
// target minute and second, so a machine held up for more than a second
// still restarts at once instead of an hour later.
#pragma once

#include "platform/platform.h"

namespace holva::platform {

// True when the reading m:s lies at or past the target of a wait of n
// seconds that started at m0:s0.
bool WaitIsOver(int startMinute, int startSecond, int seconds, int minute, int second);

// The clock a wait reads; the platform's own or a test's.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual LocalTime Read() = 0;
  virtual void Sleep(int milliseconds) = 0;
};

void WaitSecondsOn(WaitClock& clock, int seconds);

// Waits on the platform's clock, polling it every 50 ms at most.
void WaitSeconds(int seconds);

}  // namespace holva::platform
