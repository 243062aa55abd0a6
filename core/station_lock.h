// One HOLVA run at a time per station. The host runs one call at a time,
// but a sysop by hand, a cron job or a second host port does not, and two
// runs that rewrite HOLVA.SYS at once would corrupt it. Every run takes an
// exclusive lock of the operating system on the station directory before it
// reads anything and holds it to its end; a killed run never leaves it
// behind. A second run waits for it, for two minutes at most (longer than
// any run takes: one wait for the import lock and the ten seconds before a
// restart), and says in the log that it waited.
#pragma once

#include <string>

#include "core/run.h"

namespace holva {

struct StationTurn {
  int error = 0;  // the DOS error when the wait ran out
  int waitedMilliseconds = 0;
  std::string holder;  // which program held the station, when that is known
};

inline constexpr int kStationWaitMilliseconds = 120000;

StationTurn TakeStationTurn();
// Once the settings are loaded: the wait goes into the log, and a wait that
// ran out ends the run by the fatal stop.
void ReportStationTurn(const RunContext& run, const StationTurn& turn);

}  // namespace holva
