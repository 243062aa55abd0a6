// Command A: every neighbour gets a new challenge in a "Securite A" message
// and the challenge becomes its entry's sent positions. The neighbour list
// is tidied on the way, and the mode file is set to normal mode.
#pragma once

#include <functional>

#include "alarm/station_record.h"
#include "core/run.h"

namespace holva {

void OfferNewChallengesToAllNeighbours(const RunContext& run);

// The entry with `positions` as its new sent positions from column 23:
// columns 1 to 22 kept (filled up with blanks), then as many blanks as the
// old line had characters after column 6, at most 16.
String255 EntryWithNewChallenge(const String255& entry, const String255& positions);

// Command A for one neighbour: a fresh offer of this station's own, which
// heals a link that a forged message put out of step. Nothing when the
// station has no entry. `alsoRecord` changes the station's record in the
// same write that records the reply awaited (or alone, when no offer went),
// so that a crash leaves the record as it was or as it is now.
void OfferNewChallengeTo(const RunContext& run, const String255& callsign,
                         const std::function<void(StationRecord&)>& alsoRecord = nullptr);

}  // namespace holva
