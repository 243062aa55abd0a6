// The machine's own clock and sleep, for the production platform.
#include "platform/machine.h"
#include "platform/platform.h"

namespace holva::platform {

LocalTime Now() { return os::Now(); }

void SleepMilliseconds(int milliseconds) { os::SleepMilliseconds(milliseconds); }

}  // namespace holva::platform
