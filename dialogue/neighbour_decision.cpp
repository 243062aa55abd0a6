#include "dialogue/neighbour_decision.h"

#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/neighbour_rewrite.h"
#include "alarm/station_messages.h"

namespace holva {

String255 PendingCallsign(const String255& line) {
  const int blank = line.Find(' ');
  if (blank <= 2) return String255();
  return line.Substring(2, blank - 2);
}

String255 AcceptedEntry(const String255& pendingLine, const String255& positions) {
  String255 entry = pendingLine;
  entry.Delete(1, 1);
  return entry.Left(22) + positions + String255::Repeat(' ', 27) + entry.Substring(37, 255);
}

void DecideOnPendingStation(const RunContext& run, const String255& callsign, bool accept) {
  // The settings are never taken for a station's line, and empty lines stay
  // where they are: dropping one would shift every later setting.
  NeighbourListRewrite rewrite(kDecisionTemporary);
  String255 line;
  while (rewrite.Next(line)) {
    if (line.empty() || !(PendingCallsign(line) == callsign)) {
      rewrite.KeepCurrentLine();
    } else if (accept) {
      const String255 positions = DrawPositions();
      WriteStationMessage(run, callsign, ChallengeReplyBody(positions));
      rewrite.WriteNewLine(AcceptedEntry(line, positions));
    }
  }
  rewrite.Commit();
}

}  // namespace holva
