// Challenge offers (type A) and replies (type B): a neighbour gives this
// station a new challenge, which becomes the received positions of its
// entry. An offer from a known neighbour is answered with this station's
// own new challenge; an offer from an unknown station is put before the
// sysop.
#include "alarm/doubts.h"
#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/neighbour_rewrite.h"
#include "alarm/station_messages.h"
#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "server/handlers.h"
#include "server/pending_stations.h"
#include "server/texts.h"

namespace holva {

namespace {

constexpr int kOfferTemplateBlanks = 38;
constexpr int kReplyTemplateBlanks = 41;
constexpr int kKeywordLength = 10;  // "Securite A", "Securite B"
constexpr int kClosingLength = 25;  // the second keyword and 15 more
constexpr int kMissingClosing = 24;

// An offer also finds an entry by its first six characters, so that a
// six-character callsign followed directly by other text is found.
bool OfferBelongsTo(const String255& line, const String255& sender) {
  return EntryBelongsTo(line, sender) ||
         (IsNeighbourEntry(line) && !sender.empty() && line.Left(6) == sender);
}

// The offered positions go into the entry from column 7: the blank of
// column 7, then a positions text within columns 8 to 21, then only blanks.
// Anything else would change the callsign field or leave a challenge that
// no station can answer.
bool IsReadableOffer(const String255& offered) {
  return offered.StartsWith(' ') &&
         ParsePositionsText(offered.Substring(2, String255::kMaxLength).WithoutTrailingBlanks());
}

void LogUnreadableOffer(const RunContext& run, char type, const String255& sender) {
  LogEvent(run, Filled(texts::kUnreadablePositions, {String255::Repeat(type, 1), sender}));
}

// An offer or reply that its station sent before the one whose positions
// stand: taking it would put back a challenge that the station has
// already replaced.
bool IsStale(const RunContext& run, char type, const String255& sender,
             const std::optional<OriginStamp>& origin) {
  if (!origin) return false;
  const std::optional<OriginStamp> standing = RecordOf(sender).stamp;
  if (!standing || !SentBefore(*origin, *standing)) return false;
  LogEvent(run, Filled(texts::kStale, {String255::Repeat(type, 1), sender,
                                       String255::FromBytes(StampText(*origin)),
                                       String255::FromBytes(StampText(*standing))}));
  NoteStaleMessage(run, sender, *standing);
  return true;
}

// A stamp dated a day ahead of the clock is never recorded: the message is
// doubted (logged, the sysop told, the link healed) instead of taken.
bool IsAheadOfClock(const RunContext& run, char type, const String255& sender,
                    const std::optional<OriginStamp>& origin) {
  if (!origin || !StampIsAheadOfClock(*origin, RecordClock())) return false;
  LogEvent(run, Filled(texts::kArrived, {String255::Repeat(type, 1), sender}));
  DoubtStampAhead(run, type, sender, *origin);
  return true;
}

// Each matching line starts from a fresh template, so a duplicate entry of
// a sender becomes the same well-formed entry.
String255 EntryFromTemplate(int blanks, const String255& line, const String255& received,
                            const String255& sent) {
  String255 entry = String255::Repeat(' ', blanks);
  entry.Insert(line.Left(EntryColumns::kCallsignWidth), 1);
  entry.Insert(received, 7);
  entry.Insert(sent, EntryColumns::kSentFrom);
  return entry;
}

}  // namespace

String255 OfferedPositions(const String255& keywordLine, const String255& keyword) {
  String255 rest = keywordLine.Substring(kKeywordLength + 1, String255::kMaxLength);
  const int closing = rest.Find(keyword);
  if (closing > 0) {
    rest.Delete(closing, kClosingLength);
  } else {
    rest.Delete(1, kMissingClosing);
  }
  return rest;
}

void HandleChallengeOffer(const RunContext& run, const String255& sender,
                          const String255& keywordLine, const std::optional<OriginStamp>& origin) {
  const String255 offered = OfferedPositions(keywordLine, KeywordOf(MessageType::kChallengeOffer));
  if (!IsReadableOffer(offered)) {
    LogUnreadableOffer(run, 'A', sender);
    return;
  }
  if (IsAheadOfClock(run, 'A', sender, origin) || IsStale(run, 'A', sender, origin)) return;
  if (LacksItsHostsStamp(sender, origin)) {
    LogEvent(run, Filled(texts::kArrived, {"A", sender}));
    DoubtUnstamped(run, 'A', sender);
    return;
  }
  NeighbourListRewrite rewrite(kChallengeTemporary);
  bool found = false;
  PendingScan pending;
  String255 line, challenge;
  while (rewrite.Next(line)) {
    if (OfferBelongsTo(line, sender)) {
      challenge = DrawPositions();
      rewrite.WriteNewLine(EntryFromTemplate(kOfferTemplateBlanks, line, offered, challenge));
      found = true;
    } else if (IsPendingStationLine(line)) {
      PassPendingLine(rewrite, line, sender, offered, pending);
    } else {
      rewrite.KeepCurrentLine();
    }
  }
  LogEvent(run, Filled(texts::kArrived, {"A", sender}));
  if (!found) {
    TakeStrangersOffer(run, rewrite, pending, sender, offered);
    return;
  }
  rewrite.Commit();
  WriteStationMessage(run, sender, ChallengeReplyBody(challenge));
  LogEvent(run, Filled(texts::kMessageSent, {"B", sender}));
  TakeOffer(run, sender, origin);
}

void HandleChallengeReply(const RunContext& run, const String255& sender,
                          const String255& keywordLine, const std::optional<OriginStamp>& origin) {
  const String255 offered = OfferedPositions(keywordLine, KeywordOf(MessageType::kChallengeReply));
  if (!IsReadableOffer(offered)) {
    LogUnreadableOffer(run, 'B', sender);
    return;
  }
  if (IsAheadOfClock(run, 'B', sender, origin) || IsStale(run, 'B', sender, origin)) return;
  if (!ReplyIsAwaited(sender) || LacksItsHostsStamp(sender, origin)) {
    LogEvent(run, Filled(texts::kArrived, {"B", sender}));
    if (LacksItsHostsStamp(sender, origin)) {
      DoubtUnstamped(run, 'B', sender);
    } else {
      DoubtUnawaitedReply(run, sender);
    }
    return;
  }
  NeighbourListRewrite rewrite(kChallengeTemporary);
  bool found = false;
  String255 line;
  while (rewrite.Next(line)) {
    if (EntryBelongsTo(line, sender)) {
      rewrite.WriteNewLine(
          EntryFromTemplate(kReplyTemplateBlanks, line, offered, SentPositions(line)));
      found = true;
    } else {
      rewrite.KeepCurrentLine();
    }
  }
  if (found) {
    rewrite.Commit();
    TakeReply(sender, origin);
  } else {
    rewrite.Discard();
    ReportUnlistedSender(run, sender);
  }
  LogEvent(run, Filled(texts::kArrived, {"B", sender}));
}

}  // namespace holva
