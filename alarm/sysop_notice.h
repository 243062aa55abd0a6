// Notices to this station's sysop about what arrived from the radio. The
// sender's text comes from a received message, so it is outside input: it
// must never make a line that the host reads as the end of the notice.
#pragma once

#include "alarm/origin_stamp.h"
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
// A message from a station without neighbour entry that breaks the
// protocol (a challenge reply, a doubted message); `since` more came since
// the last such notice and were only logged.
void NotifySysopOfProtocolBreach(const RunContext& run, const String255& sender, int since);

// The defences' notices (see alarm/doubts.h): wrong answers in a row from a
// neighbour (`letter` C or E), a reply that was not awaited, a second offer
// soon after the first, and failed logins in a row of one callsign.
void NotifySysopOfWrongAnswers(const RunContext& run, const String255& letter,
                               const String255& sender, int count);
// `what` says what came: "uusi haaste (B tyypin sanoma), jota en odottanut".
void NotifySysopOfDoubtfulMessage(const RunContext& run, const String255& sender,
                                  const String255& what);
void NotifySysopOfDoubtfulOffer(const RunContext& run, const String255& sender);
void NotifySysopOfFailedLogins(const RunContext& run, const String255& callsign, int count);
// `count` offers or replies in a row were dropped as stale against the
// stamp that stands.
void NotifySysopOfStaleMessages(const RunContext& run, const String255& sender, int count,
                                const OriginStamp& standing);

}  // namespace holva
