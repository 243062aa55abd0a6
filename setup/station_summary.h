// The first line of holva-check: which station this is, its mode, its code
// index and with how many neighbours it has exchanged challenges.
#pragma once

#include <string>

#include "setup/station_check.h"

namespace holva::setup {

struct StationSummary {
  std::string callsign;  // "" when HOLVA.SYS could not be read
  std::string modeWord;  // the mode file's first line, as it stands
  bool modeFileRead = false;
  std::string codeIndex;  // 1 to 5, or "" when the password file gives none
  int neighbours = 0;     // entries that name a neighbour
  int exchanged = 0;      // of them, with readable positions both ways
};

StationSummary SummaryOf(const StationUnderCheck& station);

// "OH2RAV: normal mode (HAM), code index 1, challenges exchanged both ways
// with 2 of 3 neighbours", or the same in Finnish.
std::string FormatSummary(const StationSummary& summary, bool finnish);

}  // namespace holva::setup
