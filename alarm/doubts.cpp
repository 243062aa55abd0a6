#include "alarm/doubts.h"

#include "alarm/neighbour_list.h"
#include "alarm/neighbour_offers.h"
#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "core/cp437.h"
#include "core/event_log.h"

namespace holva {

namespace {

// Whether an hour has passed since `last` ("yymmddhhmm", empty: never).
// A time after now (the clock was put back) has passed too.
bool HourPassedSince(const std::string& last, const std::string& now) {
  if (last.empty()) return true;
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
  int now = 0;
  UpdateRecord(station, [&](StationRecord& record) {
    CountOneMore(record.*count);
    now = record.*count;
  });
  return now;
}

void LogHealed(const RunContext& run, const String255& logged) {
  LogEvent(run, "Huom!  " + logged +
                    Cp437(", ei otettu käyttöön; uusi haaste lähetetty, sysopille ilmoitettu."));
}

void LogOnly(const RunContext& run, const String255& logged) {
  LogEvent(run, "Huom!  " + logged + Cp437(", ei otettu käyttöön."));
}

// A second reply to one challenge, healed within the hour of the last
// doubt when its own hour allows.
bool HealSecondReply(const RunContext& run, const String255& sender) {
  const std::string now = RecordClock();
  const StationRecord record = RecordOf(sender);
  if (!record.answered || !HourPassedSince(record.conflict, now)) return false;
  if (!HasNeighbourEntry(sender)) return false;
  LogHealed(run, "Toinen B tyypin sanoma " + sender + ":lta samaan haasteeseen");
  NotifySysopOfDoubtfulMessage(run, sender,
                               Cp437("toinen uusi haaste (B tyypin sanoma) samaan haasteeseeni"));
  OfferNewChallengeTo(run, sender, [&](StationRecord& r) { r.conflict = r.notified = now; });
  return true;
}

}  // namespace

bool IsReportedCount(int count) {
  while (count > 10 && count % 10 == 0) count /= 10;
  return count == 3 || count == 10;
}

void AwaitReplies(const std::vector<String255>& stations) {
  if (stations.empty()) return;
  UpdateRecords(stations, [](StationRecord& record) {
    CountOneMore(record.awaiting);
    record.answered = false;
  });
}

bool ReplyIsAwaited(const String255& station) {
  return !HasRecord(station) || RecordOf(station).awaiting > 0;
}

void TakeReply(const String255& station, const std::optional<OriginStamp>& origin) {
  UpdateRecord(station, [&](StationRecord& record) {
    if (record.awaiting > 0 && --record.awaiting == 0) record.answered = true;
    record.stamp = origin;
    record.stale = 0;
  });
}

void NoteWrongAnswer(const RunContext& run, const String255& letter, const String255& sender) {
  const int wrong = CountOneMoreInRecord(sender, &StationRecord::wrong);
  if (!IsReportedCount(wrong)) return;
  LogEvent(run, "Huom!  " + sender + ":lta " + DecimalText(wrong) +
                    Cp437(" väärää vastausta peräkkäin, sysopille ilmoitettu."));
  NotifySysopOfWrongAnswers(run, letter, sender, wrong);
}

void NoteRightAnswer(const String255& sender) {
  UpdateRecord(sender, [](StationRecord& record) { record.wrong = 0; });
}

bool LacksItsHostsStamp(const String255& station, const std::optional<OriginStamp>& origin) {
  return !origin && RecordOf(station).stamp.has_value();
}

bool StampIsAheadOfClock(const OriginStamp& stamp, const std::string& now) {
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
  if (HealSecondReply(run, sender)) return;
  DoubtMessage(run, sender, "Odottamaton B tyypin sanoma " + sender + ":lta",
               "uusi haaste (B tyypin sanoma), jota en odottanut");
}

void DoubtUnstamped(const RunContext& run, char letter, const String255& sender) {
  const String255 type = LetterText(letter);
  DoubtMessage(run, sender,
               type + " tyypin sanoma " + sender + Cp437(":lta ilman sen BBS:n reittiriviä"),
               type + " tyypin sanoma ilman " + sender + Cp437(":n oman BBS:n reittiriviä"));
}

void DoubtStampAhead(const RunContext& run, char letter, const String255& sender,
                     const OriginStamp& origin) {
  const String255 type = LetterText(letter);
  const String255 stamp = String255::FromBytes(StampText(origin));
  DoubtMessage(run, sender,
               type + " tyypin sanoma " + sender + Cp437(":lta, jonka reittirivin aika ") + stamp +
                   Cp437(" on yli vuorokauden kellomme edellä"),
               type + Cp437(" tyypin sanoma, jonka reittirivin aika ") + stamp +
                   Cp437(" on yli vuorokauden kelloni edellä"));
}

void DoubtOtherWriter(const RunContext& run, char letter, const String255& sender,
                      const String255& writer) {
  const String255 type = LetterText(letter);
  const String255 shown = DefusedSender(writer);
  DoubtMessage(run, sender,
               type + " tyypin sanoma " + sender + Cp437(":lta, jonka kirjoitti ") + shown,
               type + Cp437(" tyypin sanoma, jonka otsikossa kirjoittajana on ") + shown);
}

void ReportUnlistedSender(const RunContext& run, const String255& sender) {
  const std::string now = RecordClock();
  const String255 key = String255::FromBytes(kUnlistedKey);
  const StationRecord record = RecordOf(key);
  const bool notify = MayNotify(record, now);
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
  const int stale = CountOneMoreInRecord(sender, &StationRecord::stale);
  if (!IsReportedCount(stale)) return;
  LogEvent(run, "Huom!  " + sender + ":lta " + DecimalText(stale) +
                    Cp437(" vanhentunutta sanomaa peräkkäin, sysopille ilmoitettu."));
  NotifySysopOfStaleMessages(run, sender, stale, standing);
}

void TakeOffer(const RunContext& run, const String255& sender,
               const std::optional<OriginStamp>& origin) {
  const std::string now = RecordClock();
  const StationRecord before = RecordOf(sender);
  const long minutes = before.offer.empty() ? -1 : MinutesBetween(before.offer, now);
  const bool doubted = minutes >= 0 && minutes < kOfferDoubtMinutes;
  const bool notify = doubted && MayNotify(before, now);
  UpdateRecord(sender, [&](StationRecord& record) {
    record.stamp = origin;
    record.offer = now;
    record.stale = 0;
    if (notify) record.notified = now;
  });
  if (!doubted) return;
  LogEvent(run, "Huom!  Toinen A tyypin sanoma " + sender + ":lta " +
                    DecimalText(static_cast<int>(minutes)) + Cp437(" minuutin sisällä."));
  if (notify) NotifySysopOfDoubtfulOffer(run, sender);
}

}  // namespace holva
