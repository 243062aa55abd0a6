// A station without neighbour entry that offers a challenge is put before
// the sysop with a pending-station line in HOLVA.SYS ("#OH9NEW 1 2 3 4 5
// UUSI ASEMA ! "). What comes from the radio must not grow HOLVA.SYS
// without bound nor bring control bytes into it: only a title that can be
// a callsign gets a line, a station gets one line however often it offers
// (its latest positions, which it holds as the challenge it gave), and past
// ten waiting stations a new one is only logged, once.
#pragma once

#include "alarm/neighbour_rewrite.h"
#include "core/run.h"
#include "core/string255.h"

namespace holva {

inline constexpr int kMostPendingStations = 10;

// What the rewrite of HOLVA.SYS found of the pending-station lines.
struct PendingScan {
  int lines = 0;          // pending-station lines, the sender's included
  bool replaced = false;  // the sender's own line was written anew
};

bool IsPendingStationLine(const String255& line);
// Handles a pending-station line as the rewrite passes it: the sender's own
// is written anew with the offered positions, the others kept.
void PassPendingLine(NeighbourListRewrite& rewrite, const String255& line, const String255& sender,
                     const String255& offered, PendingScan& scan);

// A title that can stand in the six columns of a neighbour entry: one to
// six printable characters, no blank, not a comment's "#".
bool CanBeCallsign(const String255& title);

// The offer of a station without entry, after the rewrite has passed every
// line: commits or discards the rewrite, notifies the sysop or logs.
void TakeStrangersOffer(const RunContext& run, NeighbourListRewrite& rewrite,
                        const PendingScan& scan, const String255& sender, const String255& offered);

String255 PendingStationLine(const String255& sender, const String255& offered);

}  // namespace holva
