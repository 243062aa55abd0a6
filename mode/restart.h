// The last step of a completed mode switch: the disks are committed, ten
// seconds pass, and the machine restarts so that the host BBS comes up under
// the exchanged INIT.SRV.
#pragma once

#include "core/run.h"

namespace holva {

// Exit status of a run whose restart could not be carried out.
inline constexpr int kRestartFailedStatus = 90;

// What the operator reads before the connection drops at a switch.
String255 SwitchingLine();

// Does not return: the run ends with the restart, or with exit status 90
// and an error line when the restart could not be done.
[[noreturn]] void FlushCachesAndRestart(const RunContext& run);

}  // namespace holva
