// The stamp (the sending host's message number and date) of the last
// challenge offer or reply taken from each neighbour, kept in HOLVA.NRO,
// one line per neighbour: "OH3RBB 2612250617 113". An offer or reply sent
// before the one whose positions stand is stale: the hosts handed it on
// out of order (a reply can overtake the offer its station sent first),
// and taking it would leave the two stations' challenges out of step.
//
// Command A forgets every stamp: the exchange of challenges starts anew,
// and a stamp that a forged message left can stop no later exchange.
#pragma once

#include <optional>

#include "alarm/origin_stamp.h"
#include "core/string255.h"

namespace holva {

inline constexpr const char* kStampFile = "HOLVA.NRO";
inline constexpr const char* kStampTemporary = "NUMEROT.$$$";

std::optional<OriginStamp> RecordedStamp(const String255& neighbour);
// The neighbour's line replaced by one of this stamp, or removed when
// there is none; the file is left alone when that changes nothing.
void RecordStamp(const String255& neighbour, const std::optional<OriginStamp>& stamp);
void ForgetStamps();

}  // namespace holva
