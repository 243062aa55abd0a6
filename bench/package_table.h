// The calls again as the Debian package builds HOLVA (linked dynamically,
// with Debian's compiler and linker flags), each run paired with the same
// call of the static build: what the package's start costs a call.
#pragma once

#include <filesystem>
#include <string>

#include "bench/call_kinds.h"

namespace holva::bench {

// A build's HOLVA (instant clock, harmless restart) and floor program.
struct Build {
  std::string holva, floor;
};

// The table, a row for the floor program and one for each call kind, and
// a line that sums it up.
std::string PackageTable(const Build& statically, const Build& package, const Stations& stations,
                         const std::filesystem::path& directory, int runs);

}  // namespace holva::bench
