// The drill's report: a timeline of every call and message in order, and a
// final table per station.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "drill/exercise/exercise_record.h"
#include "drill/network/host_network.h"

namespace holva::drill {

// A station's row of the final table.
struct FinalRow {
  std::string callsign, mode, codeIndex;
  bool held = false;
  std::vector<std::string> pending;
  int notices = 0;
  std::vector<std::pair<std::string, bool>> challenges;  // each neighbour: in step
  int heldOrdinary = 0;                                  // users' messages in what it holds aside
};
std::vector<FinalRow> FinalTable(const HostNetwork& network);

void PrintTimeline(const HostNetwork& network, std::ostream& out);
void PrintStationTable(const HostNetwork& network, std::ostream& out);
// What reached each station's sysop mailbox.
void PrintSysopMail(const HostNetwork& network, std::ostream& out);

// The users' mail once the drill is done: every message written into an
// import file reached its station, waits for it, or lies where the hosts'
// files hold it; one that is nowhere was lost.
struct OrdinaryTotals {
  int perStation = 0;
  long written = 0, carried = 0, duplicated = 0, waiting = 0;
  long held = 0;      // still set aside by a hold (MAIL.$$$)
  long inImport = 0;  // still in an import file, its host down
  long lost = 0;      // written, and now nowhere (below 0: more than written)
  std::vector<std::pair<std::string, int>> heldAt;  // each station still holding some
};
OrdinaryTotals CountOrdinaryMail(const HostNetwork& network);
// Mail held and never released, lost, or carried twice: the drill fails.
std::vector<std::string> OrdinaryMailFailures(const OrdinaryTotals& totals);
// The steps that held or released users' mail, each station's share, the
// totals.
void PrintOrdinaryMail(const HostNetwork& network, const ExerciseRecord& record, std::ostream& out);

}  // namespace holva::drill
