// The handlers of the six message types that neighbour stations send.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

void HandleChallengeOffer(const RunContext& run, const String255& sender,
                          const String255& keywordLine);
void HandleChallengeReply(const RunContext& run, const String255& sender,
                          const String255& keywordLine);
void HandleRegionalAlarm(const RunContext& run, const String255& sender,
                         const String255& keywordLine);
void HandleRegionalAllClear(const RunContext& run, const String255& sender,
                            const String255& keywordLine);
// The country-wide alarm (type D) and all-clear (type F).
void HandleCountryWideAlarm(const RunContext& run, const String255& sender,
                            const String255& keywordLine);
void HandleCountryWideAllClear(const RunContext& run, const String255& sender,
                               const String255& keywordLine);

// The positions a challenge offer or reply carries: what stands between the
// two keywords, with the blank before and the blank after it.
String255 OfferedPositions(const String255& keywordLine, const String255& keyword);

using MessageHandler = void (*)(const RunContext& run, const String255& sender,
                                const String255& keywordLine);

}  // namespace holva
