#include "core/station_lock.h"

#include "core/cp437.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "platform/platform.h"

namespace holva {

StationTurn TakeStationTurn() {
  StationTurn turn;
  turn.error = platform::LockStation(kStationWaitMilliseconds, &turn.waitedMilliseconds);
  return turn;
}

void ReportStationTurn(const RunContext& run, const StationTurn& turn) {
  if (turn.waitedMilliseconds > 0 && turn.error == 0) {
    const int seconds = (turn.waitedMilliseconds + 999) / 1000;
    LogEvent(run, Cp437("Huom!  Toinen HOLVA-ajo oli kesken, odotettiin ") + DecimalText(seconds) +
                      " s.");
  }
  if (turn.error != 0) FatalIoStop(turn.error);
}

}  // namespace holva
