// The reader of HOLVA's configuration files: the first N lines that are not
// comments ("#" in the first column) fill a line table; an empty line takes
// its place as an empty entry. A file that cannot be opened is reported and
// ends the run with exit status 0.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/string255.h"

namespace holva {

// `wholeLines`, when given, receives each stored line whole: the paths among
// the settings are never cut at 255 characters.
void ReadLineTable(const RunContext& run, const std::string& fileName, std::span<String255> table,
                   std::vector<std::string>* wholeLines = nullptr);

}  // namespace holva
