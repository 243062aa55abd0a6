// The operator's commands: the first word of a command line names a menu
// letter, the second may be a decision on a station that announced itself
// ("OK" or "NIL"). The country-wide commands E and H are only stored and
// confirmed by a second challenge in the next call.
#pragma once

#include "core/run.h"

namespace holva {

inline constexpr const char* kPendingCommandFile = "HYSHYS.HYS";

// Prints the operator's menu and ends the run with the given exit status.
[[noreturn]] void ShowMenuAndExit(int status);

// Returns whether the command line named a command that was carried out.
bool RunCommand(const RunContext& run);
// Carries out a stored E or H after a right answer to its challenge.
void ConfirmPendingCommand(const RunContext& run);

}  // namespace holva
