#include "core/station_lock.h"

#include "core/cp437.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "platform/platform.h"

namespace holva {

StationTurn TakeStationTurn() {
  StationTurn turn;
  turn.error =
      platform::LockStation(kStationWaitMilliseconds, &turn.waitedMilliseconds, &turn.holder);
  return turn;
}

void ReportStationTurn(const RunContext& run, const StationTurn& turn) {
  if (turn.waitedMilliseconds > 0 && turn.error == 0) {
    const int seconds = (turn.waitedMilliseconds + 999) / 1000;
    // Another run of HOLVA is what the lock is for; any other program that
    // held it is named, so that the sysop can find it.
    const bool another = turn.holder.empty() || turn.holder.rfind("holva", 0) == 0;
    LogEvent(run, another ? Cp437("Huom!  Toinen HOLVA-ajo oli kesken, odotettiin ") +
                                DecimalText(seconds) + " s."
                          : "Huom!  Aseman lukkoa piti " + String255::FromBytes(turn.holder) +
                                ", odotettiin " + DecimalText(seconds) + " s.");
  }
  if (turn.error != 0) FatalIoStop(turn.error);
}

}  // namespace holva
