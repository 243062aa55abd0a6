/*
 * Sends each neighbour in the list an offer with freshly drawn positions and stores those
 * positions in its entry. One pass feeds both the message batch and the rewritten list, and
 * neither is committed before the pass ends. Lines that are empty or led by a blank are neither
 * kept nor written, so they drop out of the list. The station records are cleared last.
 */
#include "alarm/init_neighbours.h"

#include <algorithm>

#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/neighbour_rewrite.h"
#include "alarm/station_record.h"
#include "alarm/station_messages.h"
#include "core/event_log.h"
#include "core/whole_file.h"

namespace holva {

namespace {

constexpr int kKeptColumns = 22;
constexpr int kMostTrailingBlanks = 16;

bool CarriesNoNeighbour(const String255& line) { return line.empty() || line.StartsWith(' '); }

void OfferNewChallenge(MessageBatch& batch, const String255& entry, NeighbourListRewrite& rewrite) {
  const String255 positions = DrawPositions();
  batch.WriteStation(entry.Left(EntryColumns::kCallsignWidth), ChallengeOfferBody(positions));
  rewrite.Write(EntryWithNewChallenge(entry, positions));
}

}  // namespace

String255 EntryWithNewChallenge(const String255& entry, const String255& positions) {
  String255 line = entry.Left(kKeptColumns);
  while (line.size() < kKeptColumns) line.Append(' ');
  line += positions;
  // A 6-character entry gets no trailing blanks, one of 10 gets 4, and one of 22 or more gets 16.
  const int trailing =
      std::clamp(entry.size() - EntryColumns::kCallsignWidth, 0, kMostTrailingBlanks);
  return line + String255::Repeat(' ', trailing);
}

void InitNeighbourList(const RunContext& run) {
  NeighbourListRewrite rewrite(kInitTemporary);
  MessageBatch offers(run);
  String255 line;
  while (rewrite.Next(line)) {
    // Comments are tested first: CarriesNoNeighbour is false for a line led by "#", which would
    // then be sent an offer.
    if (IsCommentLine(line)) {
      rewrite.Keep();
    } else if (!CarriesNoNeighbour(line)) {
      OfferNewChallenge(offers, line, rewrite);
    }
  }
  // The offers are on the disk before the entries that record them.
  offers.Commit();
  rewrite.Commit();
  // The exchange starts anew: what was taken before it, or left by a
  // forged message, stops nothing after it.
  UpdateEveryRecord([](StationRecord& record) {
    record.stamp.reset();
    record.wrong = 0;
  });
  WriteWholeFileIfChanged(run.settings.modeFile, {"HAM"});
  EchoLine(run, "HOLVA alustettu.");
  LogEvent(run, "Huom!  HOLVA alustettu");
}

}  // namespace holva
