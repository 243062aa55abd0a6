// The lines of the host's own text files (its configuration, forward.sys,
// bbs.sys, passwd.sys), which are Unix text files that an editor may have
// given CR LF ends: LF ends a line, a CR just before it goes with it, and a
// CR anywhere else is part of the line. HOLVA's own DOS files are read as
// HOLVA reads them instead (station_files.h).
#pragma once

#include <string>
#include <vector>

namespace holva::setup {

std::vector<std::string> SplitHostFileLines(const std::string& text);

}  // namespace holva::setup
