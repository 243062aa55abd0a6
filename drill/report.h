// The drill's report: a timeline of every call and message in order, and a
// final table per station.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "drill/host_network.h"

namespace holva::drill {

void PrintTimeline(const HostNetwork& network, std::ostream& out);
void PrintStationTable(const HostNetwork& network, std::ostream& out);
// What reached each station's sysop mailbox.
void PrintSysopMail(const HostNetwork& network, std::ostream& out);

}  // namespace holva::drill
