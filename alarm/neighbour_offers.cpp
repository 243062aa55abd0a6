#include "alarm/neighbour_offers.h"

#include <algorithm>

#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/neighbour_rewrite.h"
#include "alarm/station_messages.h"
#include "alarm/station_record.h"
#include "alarm/texts.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "core/whole_file.h"

namespace holva {

namespace {

constexpr int kKeptColumns = 22;
constexpr int kMostTrailingBlanks = 16;

bool CarriesNoNeighbour(const String255& line) { return line.empty() || line.StartsWith(' '); }

void OfferNewChallenge(MessageBatch& batch, const String255& entry, NeighbourListRewrite& rewrite) {
  const String255 positions = DrawPositions();
  batch.WriteStation(entry.Left(EntryColumns::kCallsignWidth), ChallengeOfferBody(positions));
  rewrite.WriteNewLine(EntryWithNewChallenge(entry, positions));
}

// The record's key for an entry: its callsign as the station's own
// messages name it.
String255 CallsignOf(const String255& entry) {
  const String255 word = entry.TextBeforeFirstBlank();
  return word.empty() ? entry.Left(EntryColumns::kCallsignWidth) : word;
}

}  // namespace

String255 EntryWithNewChallenge(const String255& entry, const String255& positions) {
  String255 line = entry.Left(kKeptColumns);
  while (line.size() < kKeptColumns) line.Append(' ');
  line += positions;
  const int trailing =
      std::clamp(entry.size() - EntryColumns::kCallsignWidth, 0, kMostTrailingBlanks);
  return line + String255::Repeat(' ', trailing);
}

void OfferNewChallengesToAllNeighbours(const RunContext& run) {
  NeighbourListRewrite rewrite(kInitTemporary);
  MessageBatch offers(run);
  std::vector<String255> offered;
  String255 line;
  while (rewrite.Next(line)) {
    if (IsCommentLine(line)) {
      rewrite.KeepCurrentLine();
    } else if (!CarriesNoNeighbour(line)) {
      OfferNewChallenge(offers, line, rewrite);
      offered.push_back(CallsignOf(line));
    }
  }
  // The offers are on the disk before the entries that record them.
  offers.Commit();
  rewrite.Commit();
  // Each neighbour's one reply is awaited, and the wrong answers counted
  // against the old challenges go. So do the stamps of the neighbours
  // offered to: a stamp is only a host's claim, and one that a forger dated
  // ahead would make every real message stale until its date; this is the
  // sysop's way back. A reply from before that is taken now is healed by
  // the real one, which comes as a second reply to the challenge.
  UpdateEveryRecord(offered, [](StationRecord& record, bool offeredNow) {
    record.wrong = 0;
    record.awaiting = offeredNow ? 1 : 0;
    record.answered = false;
    if (!offeredNow) return;
    record.stamp.reset();
    record.stale = 0;
  });
  WriteWholeFileIfChanged(run.settings.modeFile, {"HAM"});
  EchoLine(run, texts::kInitialisedShown);
  LogEvent(run, texts::kInitialised);
}

void OfferNewChallengeTo(const RunContext& run, const String255& callsign,
                         const std::function<void(StationRecord&)>& alsoRecord) {
  NeighbourListRewrite rewrite(kInitTemporary);
  MessageBatch offers(run);
  bool offered = false;
  String255 line;
  while (rewrite.Next(line)) {
    if (!offered && IsNeighbourEntry(line) && CallsignOf(line) == callsign) {
      OfferNewChallenge(offers, line, rewrite);
      offered = true;
    } else {
      rewrite.KeepCurrentLine();
    }
  }
  if (!offered) {
    rewrite.Discard();
    if (alsoRecord) UpdateRecord(callsign, alsoRecord);
    return;
  }
  offers.Commit();
  rewrite.Commit();
  UpdateRecord(callsign, [&](StationRecord& record) {
    CountOneMore(record.awaiting);
    record.answered = false;
    if (alsoRecord) alsoRecord(record);
  });
  LogEvent(run, Filled(texts::kMessageSent, {"A", callsign}));
}

}  // namespace holva
