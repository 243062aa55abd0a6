// The sysop's decision on a station that announced itself with a challenge
// offer: "OK" makes its pending-station line a neighbour entry, gives it a
// challenge and sends the challenge to it; "NIL" removes the line.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

void DecideOnPendingStation(const RunContext& run, const String255& callsign, bool accept);

// The text of a line from its second character to the one before its first
// blank: the callsign of a pending-station line.
String255 PendingCallsign(const String255& line);

// A pending-station line without its "#" and with `positions` as its sent
// positions from column 23.
String255 AcceptedEntry(const String255& pendingLine, const String255& positions);

}  // namespace holva
