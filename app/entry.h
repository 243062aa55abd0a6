// The program's entry: one run per event of the host BBS.
#pragma once

#include "core/command_line.h"

namespace holva {

// Runs HOLVA for one call of the host and returns the exit status, also of
// runs that end early (a challenge, the menu, a fatal I/O stop, a restart).
int RunProgram(const CommandLine& args);

void PrintBanner();

}  // namespace holva
