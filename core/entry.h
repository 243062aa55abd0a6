// The program's entry: one run per event of the host BBS.
#pragma once

#include "core/command_line.h"
#include "core/run.h"

namespace holva {

// Runs HOLVA for one call of the host and returns the exit status, also of
// runs that end early (a challenge, the menu, a fatal I/O stop, a restart).
int RunProgram(const CommandLine& args);

// Prints the operator's menu and ends the run with the given exit status.
[[noreturn]] void ShowMenuAndExit(int status);

void PrintBanner();

// Loads HOLVA.SYS and the password file into the run's tables.
void LoadConfiguration(RunContext& run);

}  // namespace holva
