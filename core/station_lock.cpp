#include "core/station_lock.h"

#include "core/event_log.h"
#include "core/fatal.h"
#include "core/filled_text.h"
#include "core/texts.h"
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
    LogEvent(run, another ? Filled(texts::kAnotherRunWaited, {DecimalText(seconds)})
                          : Filled(texts::kStationLockHeld,
                                   {String255::FromBytes(turn.holder), DecimalText(seconds)}));
  }
  if (turn.error != 0) FatalIoStop(turn.error);
}

}  // namespace holva
