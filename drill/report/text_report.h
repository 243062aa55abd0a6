// The drill's report: a timeline of every call and message in order, and a
// final table per station.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "drill/network/host_network.h"

namespace holva::drill {

// A station's row of the final table.
struct FinalRow {
  std::string callsign, mode, codeIndex;
  bool held = false;
  std::vector<std::string> pending;
  int notices = 0;
  std::vector<std::pair<std::string, bool>> challenges;  // each neighbour: in step
};
std::vector<FinalRow> FinalTable(const HostNetwork& network);

void PrintTimeline(const HostNetwork& network, std::ostream& out);
void PrintStationTable(const HostNetwork& network, std::ostream& out);
// What reached each station's sysop mailbox.
void PrintSysopMail(const HostNetwork& network, std::ostream& out);

}  // namespace holva::drill
