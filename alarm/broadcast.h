// The alarm broadcast: one station message to every neighbour entry when
// the operator raises or ends a regional or country-wide alarm. The letter
// says what is sent and what follows the last message:
//   "C" regional alarm, then the switch to rescue mode;
//   "H" the same messages, no switch (neighbours added to a running alarm);
//   "E" regional all-clear;
//   "D" country-wide alarm, code index advanced, then the switch;
//   "G" country-wide all-clear, code index advanced.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

void BroadcastAlarm(const RunContext& run, const String255& letter);

// The regional body lines as the receivers read them, with the rule that
// also fixes their form when the answer is empty.
String255 RegionalAlarmBody(const String255& answer);     // "Securite C ..."
String255 RegionalAllClearBody(const String255& answer);  // "QUM Alue ..."

}  // namespace holva
