// The machine itself, beneath both platforms: its clock, its sleep, its
// entropy, the station's lock and a sudden end (posix_files.cpp,
// win32_files.cpp). The production platform passes them on as they are; the
// simulated one keeps its own clock and draws, and shortens the lock's wait
// when a test asks.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

namespace holva::platform::os {

// The machine's local time to the millisecond, and a sleep of the machine.
LocalTime Now();
void SleepMilliseconds(int milliseconds);

// `size` bytes of the system's entropy; the DOS error 162 when it has none.
[[nodiscard]] int FillWithEntropy(char* bytes, std::size_t size);

// The station's lock as platform.h describes it.
[[nodiscard]] int LockStation(int timeoutMilliseconds, int* waitedMilliseconds,
                              std::string* holder);
// Gives the station back before the process ends, so that the next run
// finds it free however long the system takes to tear the process down.
void UnlockStation();

// Ends the process at once, as a power cut would end the program: no buffer
// is written and no file is closed in order.
[[noreturn]] void EndAbruptly();

}  // namespace holva::platform::os
