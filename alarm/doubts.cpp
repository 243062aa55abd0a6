/*
 * Turns doubtful messages into log lines, sysop notices and fresh offers, on the strength of one
 * stored record per station. Taking an offer or reply sets the stamp, times and counts in that
 * record, and the checks and doubts that come later read them back. The separate doubts differ
 * mainly in their wording and meet in DoubtMessage, which picks between logging alone and logging,
 * notifying and offering a new challenge. AwaitReplies has to run for a sent message before its
 * reply is judged, because ReplyIsAwaited and the second-reply test rest on what it stores.
 */
#include "alarm/doubts.h"

#include "alarm/neighbour_list.h"
#include "alarm/neighbour_offers.h"
#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "alarm/texts.h"
#include "core/event_log.h"
#include "core/filled_text.h"

namespace holva {

namespace {

// Whether an hour has passed since `last` ("yymmddhhmm", empty: never).
// A time after now (the clock was put back) has passed too.
bool HourPassedSince(const std::string& last, const std::string& now) {
  if (last.empty()) return true;
  // The difference is now minus last: from 10:05 to 11:04 it is 59 and too early, at 11:05 it is
  // 60 and the hour has passed.
  const long minutes = MinutesBetween(last, now);
  return minutes < 0 || minutes >= kNoticeEveryMinutes;
}

// Whether the sysop may hear of the station now: not within the hour of
// the last notice.
bool MayNotify(const StationRecord& record, const std::string& now) {
  return HourPassedSince(record.notified, now);
}

String255 LetterText(char letter) { return String255::Repeat(letter, 1); }

// One more miss in a row in the station's record; the count it makes.
int CountOneMoreInRecord(const String255& station, int StationRecord::*count) {
  // Here `now` is a count, not a time. It is read inside the update, so the caller judges the same
  // value that goes into the record.
  int now = 0;
  UpdateRecord(station, [&](StationRecord& record) {
    CountOneMore(record.*count);
    now = record.*count;
  });
  return now;
}

void LogHealed(const RunContext& run, const String255& logged) {
  LogEvent(run, Filled(texts::kDoubtHealed, {logged}));
}

void LogOnly(const RunContext& run, const String255& logged) {
  LogEvent(run, Filled(texts::kDoubtLoggedOnly, {logged}));
}

// A second reply to one challenge, healed within the hour of the last
// doubt when its own hour allows.
bool HealSecondReply(const RunContext& run, const String255& sender) {
  const std::string now = RecordClock();
  const StationRecord record = RecordOf(sender);
  // The hour is measured from `conflict`, not `notified`, so a recent notice of another kind does
  // not hold this healing back.
  if (!record.answered || !HourPassedSince(record.conflict, now)) return false;
  if (!HasNeighbourEntry(sender)) return false;
  LogHealed(run, Filled(texts::kSecondReplyLogged, {sender}));
  NotifySysopOfDoubtfulMessage(run, sender, texts::kSecondReply);
  // Setting `notified` as well starts the ordinary hour anew, so a further doubt about this
  // station within it is only logged.
  OfferNewChallengeTo(run, sender, [&](StationRecord& r) { r.conflict = r.notified = now; });
  return true;
}

}  // namespace

// Trailing zeros are stripped while the count is above 10: 300 goes to 30 and then 3, which is
// reported, while 110 stops at 11 and is not. The bound of 10 keeps 10 itself from becoming 1.
bool IsReportedCount(int count) {
  while (count > 10 && count % 10 == 0) count /= 10;
  return count == 3 || count == 10;
}

void AwaitReplies(const std::vector<String255>& stations) {
  // A country-wide broadcast collects no answering stations and ends here without touching a
  // record.
  if (stations.empty()) return;
  UpdateRecords(stations, [](StationRecord& record) {
    CountOneMore(record.awaiting);
    // A new challenge is open, so the next reply is no longer a second one to the old challenge.
    record.answered = false;
  });
}

bool ReplyIsAwaited(const String255& station) {
  return !HasRecord(station) || RecordOf(station).awaiting > 0;
}

void TakeReply(const String255& station, const std::optional<OriginStamp>& origin) {
  UpdateRecord(station, [&](StationRecord& record) {
    // With two replies awaited, the first leaves 1 and `answered` false, and the second leaves 0
    // and sets it. The test for more than 0 keeps a first reply from a station without a record
    // from taking the count below zero.
    if (record.awaiting > 0 && --record.awaiting == 0) record.answered = true;
    // A reply without a stamp clears the stored one, after which LacksItsHostsStamp no longer
    // objects to unstamped messages from this station.
    record.stamp = origin;
    record.stale = 0;
  });
}

void NoteWrongAnswer(const RunContext& run, const String255& letter, const String255& sender) {
  const int wrong = CountOneMoreInRecord(sender, &StationRecord::wrong);
  // The count is already stored at this point, so the silent misses, such as the 4th to the 9th,
  // still lead up to the next report.
  if (!IsReportedCount(wrong)) return;
  LogEvent(run, Filled(texts::kWrongAnswersLogged, {sender, DecimalText(wrong)}));
  NotifySysopOfWrongAnswers(run, letter, sender, wrong);
}

void NoteRightAnswer(const String255& sender) {
  UpdateRecord(sender, [](StationRecord& record) { record.wrong = 0; });
}

bool LacksItsHostsStamp(const String255& station, const std::optional<OriginStamp>& origin) {
  return !origin && RecordOf(station).stamp.has_value();
}

bool StampIsAheadOfClock(const OriginStamp& stamp, const std::string& now) {
  // Exactly 1440 minutes ahead still passes: at 2612221000 the stamp 2612231000 is accepted and
  // 2612231001 is not.
  return MinutesBetween(now, stamp.when) > kMostStampLeadMinutes;
}

void DoubtMessage(const RunContext& run, const String255& sender, const String255& logged,
                  const String255& what) {
  if (!HasNeighbourEntry(sender)) {
    LogOnly(run, logged);
    ReportUnlistedSender(run, sender);
    return;
  }
  const std::string now = RecordClock();
  // `notified` is shared with TakeOffer and HealSecondReply, so a notice from either of them also
  // silences this path for the hour.
  if (!MayNotify(RecordOf(sender), now)) {
    LogOnly(run, logged);
    return;
  }
  // The notice goes first and the record of it last, with the healing
  // offer: a crash between them may tell the sysop twice, never not at all.
  LogHealed(run, logged);
  NotifySysopOfDoubtfulMessage(run, sender, what);
  OfferNewChallengeTo(run, sender, [&](StationRecord& record) { record.notified = now; });
}

void DoubtUnawaitedReply(const RunContext& run, const String255& sender) {
  // The second-reply case must be tried first: DoubtMessage would only log it when the sysop was
  // notified within the hour.
  if (HealSecondReply(run, sender)) return;
  DoubtMessage(run, sender, Filled(texts::kUnawaitedReplyLogged, {sender}), texts::kUnawaitedReply);
}

void DoubtUnstamped(const RunContext& run, char letter, const String255& sender) {
  const String255 type = LetterText(letter);
  DoubtMessage(run, sender, Filled(texts::kUnstampedLogged, {type, sender}),
               Filled(texts::kUnstamped, {type, sender}));
}

void DoubtStampAhead(const RunContext& run, char letter, const String255& sender,
                     const OriginStamp& origin) {
  const String255 type = LetterText(letter);
  const String255 stamp = String255::FromBytes(StampText(origin));
  DoubtMessage(run, sender, Filled(texts::kStampAheadLogged, {type, sender, stamp}),
               Filled(texts::kStampAhead, {type, stamp}));
}

void DoubtOtherWriter(const RunContext& run, char letter, const String255& sender,
                      const String255& writer) {
  const String255 type = LetterText(letter);
  const String255 shown = DefusedSender(writer);
  // The doubt is booked on the station in the title, which also gets the offer; the writer appears
  // only in the texts.
  DoubtMessage(run, sender, Filled(texts::kOtherWriterLogged, {type, sender, shown}),
               Filled(texts::kOtherWriter, {type, shown}));
}

void ReportUnlistedSender(const RunContext& run, const String255& sender) {
  const std::string now = RecordClock();
  // All unlisted titles share the record under this one key, so a new title does not open a new
  // hour.
  const String255 key = String255::FromBytes(kUnlistedKey);
  const StationRecord record = RecordOf(key);
  const bool notify = MayNotify(record, now);
  // The number passed is of messages since the last notice, without the present one: after a
  // notice at 10:00, messages at 10:05 and 10:20 make it 2 for the one at 11:00.
  if (notify) NotifySysopOfProtocolBreach(run, sender, record.unlisted);
  UpdateRecord(key, [&](StationRecord& r) {
    if (notify) {
      r.notified = now;
      r.unlisted = 0;
    } else {
      CountOneMore(r.unlisted);
    }
  });
}

void NoteStaleMessage(const RunContext& run, const String255& sender, const OriginStamp& standing) {
  // The count runs on until TakeOffer or TakeReply accepts a message from the station and sets it
  // to 0.
  const int stale = CountOneMoreInRecord(sender, &StationRecord::stale);
  if (!IsReportedCount(stale)) return;
  LogEvent(run, Filled(texts::kStaleMessagesLogged, {sender, DecimalText(stale)}));
  NotifySysopOfStaleMessages(run, sender, stale, standing);
}

void TakeOffer(const RunContext& run, const String255& sender,
               const std::optional<OriginStamp>& origin) {
  const std::string now = RecordClock();
  // This copy must be taken before the update below, which overwrites the time of the previous
  // offer.
  const StationRecord before = RecordOf(sender);
  // No earlier offer gives -1, and a clock put back gives a negative number too; neither counts as
  // doubted.
  const long minutes = before.offer.empty() ? -1 : MinutesBetween(before.offer, now);
  const bool doubted = minutes >= 0 && minutes < kOfferDoubtMinutes;
  const bool notify = doubted && MayNotify(before, now);
  UpdateRecord(sender, [&](StationRecord& record) {
    record.stamp = origin;
    // Each offer restarts the ten minutes, so offers at 10:00, 10:09 and 10:18 make both the
    // second and the third doubted.
    record.offer = now;
    record.stale = 0;
    if (notify) record.notified = now;
  });
  if (!doubted) return;
  LogEvent(run,
           Filled(texts::kSecondOfferLogged, {sender, DecimalText(static_cast<int>(minutes))}));
  if (notify) NotifySysopOfDoubtfulOffer(run, sender);
}

}  // namespace holva
