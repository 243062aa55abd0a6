// What a run writes for the operator. The host relays standard output only
// after HOLVA has ended, so WriteConsole gathers it and FlushConsole writes
// it out once, at the end of the run; WriteDiagnostic writes a line for the
// sysop on standard error at once. The same on both platforms.
#pragma once

#include <string>

namespace holva::platform {

// The console output gathered so far, taken out (the simulated platform's
// tests read it).
std::string TakeConsoleBuffer();

}  // namespace holva::platform
