// The machine's own clock and sleep, for the production platform.
#include "platform/os_files.h"
#include "platform/platform.h"

namespace holva::platform {

LocalTime Now() { return os::MachineLocalTime(); }

void SleepMilliseconds(int milliseconds) { os::SleepMachine(milliseconds); }

}  // namespace holva::platform
