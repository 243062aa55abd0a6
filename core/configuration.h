// Loading a run's configuration: HOLVA.SYS into the configuration table and
// the settings, then the password file that setting 3 names.
#pragma once

#include "core/run.h"

namespace holva {

// A file that cannot be opened is reported and ends the run (exit 0).
void LoadConfiguration(RunContext& run);

}  // namespace holva
