// The handlers of the six message types that neighbour stations send.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

void HandleChallengeOffer(const RunContext& run, const String255& sender, const String255& keywordLine);
void HandleChallengeReply(const RunContext& run, const String255& sender, const String255& keywordLine);
void HandleRegionalAlarm(const RunContext& run, const String255& sender, const String255& keywordLine);
void HandleRegionalAllClear(const RunContext& run, const String255& sender, const String255& keywordLine);
void HandleCountryWideMessage(const RunContext& run, const String255& sender,
                              const String255& keywordLine, const String255& typeLetter);

// The positions a challenge offer or reply carries: what stands between the
// two keywords, with the blank before and the blank after it.
String255 OfferedPositions(const String255& keywordLine, const String255& keyword);

}  // namespace holva
