// The handlers of the six message types that neighbour stations send.
#pragma once

#include <optional>

#include "alarm/origin_stamp.h"
#include "core/run.h"
#include "core/string255.h"

namespace holva {

// What a received message says, as the dispatch read it: the sender (the
// title line), the keyword line, and the stamp of the sender's own host
// when its routing line carries one.
struct ReceivedMessage {
  String255 sender;
  String255 keywordLine;
  std::optional<OriginStamp> origin;
};

// A challenge offer or reply sent before the one whose positions stand
// changes nothing.
void HandleChallengeOffer(const RunContext& run, const String255& sender,
                          const String255& keywordLine,
                          const std::optional<OriginStamp>& origin = std::nullopt);
void HandleChallengeReply(const RunContext& run, const String255& sender,
                          const String255& keywordLine,
                          const std::optional<OriginStamp>& origin = std::nullopt);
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
