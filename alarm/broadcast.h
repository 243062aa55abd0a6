// The alarm broadcast: one station message to every neighbour entry when
// the operator raises or ends a regional or country-wide alarm. A regional
// message carries the answer to each neighbour's challenge, a country-wide
// one the current code word, after which the code index steps on. What
// follows the broadcast here (the hold or release before it, the mode
// switch after it) is the caller's.
#pragma once

#include "core/run.h"

namespace holva {

enum class Broadcast {
  kRegionalAlarm,        // "Securite C": commands C and D
  kRegionalAllClear,     // "QUM Alue": command G
  kCountryWideAlarm,     // "Securite D": command E once confirmed
  kCountryWideAllClear,  // "QUM Maa": command H once confirmed
};

void BroadcastAlarm(const RunContext& run, Broadcast kind);

}  // namespace holva
