// Notices to this station's sysop about what arrived from the radio. The
// sender's text comes from a received message, so it is outside input: it
// must never make a line that the host reads as the end of the notice.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

// The host ends a message at any line, or any 79-byte piece of a longer
// line, that begins with "/EX" in any case. A sender text never forms one:
// the "/" of every "/EX" in it is written as "?". Callsigns hold no "/",
// so every real callsign stands exactly as received.
String255 DefusedSender(const String255& sender);

// A station without neighbour entry offered a challenge: the sysop is asked
// to accept (OK) or reject (NIL) it.
void NotifySysopOfNewStation(const RunContext& run, const String255& sender);
// A challenge reply from a station without neighbour entry.
void NotifySysopOfProtocolBreach(const RunContext& run, const String255& sender);

}  // namespace holva
