// Holding the import file: when rescue mode begins, the mail waiting in the
// host's import file is set aside as MAIL.$$$ in the working directory, so
// that only the alarm traffic goes out; when rescue mode ends, its lines are
// given back after whatever was written meanwhile.
#pragma once

#include "core/run.h"

namespace holva {

inline constexpr const char* kHeldImportFile = "MAIL.$$$";

// Always returns; a rename that fails is reported and the run goes on.
void HoldImportFile(const RunContext& run);
// Returns, unless a file operation of the give-back fails (fatal I/O stop).
void ReleaseImportFile(const RunContext& run);

}  // namespace holva
