/*
 * Keeps one record per station and decides from it whether a message is taken quietly, logged, or
 * told to the sysop. The time of the last notice is shared by doubted messages and doubted offers,
 * so one hourly limit covers both; wrong answers go by their count instead. LacksItsHostsStamp and
 * ReplyIsAwaited have to be asked before TakeReply or TakeOffer, which overwrite what they look
 * at.
 */
#include "alarm/doubts.h"

#include "alarm/neighbour_offers.h"
#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "core/cp437.h"
#include "core/event_log.h"

namespace holva {

namespace {

// Whether the sysop may hear of the station now: not within the hour of
// the last notice.
bool MayNotify(const StationRecord& record, const std::string& now) {
  if (record.notified.empty()) return true;
  const long minutes = MinutesBetween(record.notified, now);
  // At 59 minutes the station is still silent, at 60 it may be reported. A negative span passes
  // too, so a stored time ahead of the clock cannot hold notices back.
  return minutes < 0 || minutes >= kNoticeEveryMinutes;
}

}  // namespace

// Strips zeros while the count is above 10: 300 becomes 30 and then 3, 100 becomes 10, but 20
// becomes 2 and is not reported.
bool IsReportedCount(int count) {
  while (count > 10 && count % 10 == 0) count /= 10;
  return count == 3 || count == 10;
}

void AwaitReplies(const std::vector<String255>& stations) {
  if (stations.empty()) return;
  UpdateRecords(stations, [](StationRecord& record) { ++record.awaiting; });
}

bool ReplyIsAwaited(const String255& station) {
  // A station without a record counts as awaited, so its first reply is not doubted.
  return !HasRecord(station) || RecordOf(station).awaiting > 0;
}

void TakeReply(const String255& station, const std::optional<OriginStamp>& origin) {
  UpdateRecord(station, [&](StationRecord& record) {
    if (record.awaiting > 0) --record.awaiting;
    // Stored even when empty: after a reply without a stamp, the next one is not missed.
    record.stamp = origin;
  });
}

void NoteWrongAnswer(const RunContext& run, const String255& letter, const String255& sender) {
  int wrong = 0;
  UpdateRecord(sender, [&](StationRecord& record) { wrong = ++record.wrong; });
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

void DoubtMessage(const RunContext& run, const String255& sender, const String255& logged,
                  const String255& what) {
  const std::string now = RecordClock();
  if (!MayNotify(RecordOf(sender), now)) {
    LogEvent(run, "Huom!  " + logged + Cp437(", ei otettu käyttöön."));
    return;
  }
  // Noted before the offer and the notice go out, so a run that ends between them does not repeat
  // them within the hour.
  UpdateRecord(sender, [&](StationRecord& record) { record.notified = now; });
  LogEvent(run, "Huom!  " + logged +
                    Cp437(", ei otettu käyttöön; uusi haaste lähetetty, sysopille ilmoitettu."));
  OfferNewChallengeTo(run, sender);
  NotifySysopOfDoubtfulMessage(run, sender, what);
}

void DoubtUnawaitedReply(const RunContext& run, const String255& sender) {
  DoubtMessage(run, sender, "Odottamaton B tyypin sanoma " + sender + ":lta",
               "uusi haaste (B tyypin sanoma), jota en odottanut");
}

void DoubtUnstamped(const RunContext& run, char letter, const String255& sender) {
  const String255 type = String255::Repeat(letter, 1);
  DoubtMessage(run, sender,
               type + " tyypin sanoma " + sender + Cp437(":lta ilman sen BBS:n reittiriviä"),
               type + " tyypin sanoma ilman " + sender + Cp437(":n oman BBS:n reittiriviä"));
}

void TakeOffer(const RunContext& run, const String255& sender,
               const std::optional<OriginStamp>& origin) {
  const std::string now = RecordClock();
  // Read before the update, which overwrites the time of the previous offer.
  const StationRecord before = RecordOf(sender);
  // -1 stands for no earlier offer and fails the range test below, as does a negative span. An
  // offer 9 minutes after the last is doubted, one after 10 is not.
  const long minutes = before.offer.empty() ? -1 : MinutesBetween(before.offer, now);
  const bool doubted = minutes >= 0 && minutes < kOfferDoubtMinutes;
  const bool notify = doubted && MayNotify(before, now);
  UpdateRecord(sender, [&](StationRecord& record) {
    record.stamp = origin;
    record.offer = now;
    if (notify) record.notified = now;
  });
  if (!doubted) return;
  LogEvent(run, "Huom!  Toinen A tyypin sanoma " + sender + ":lta " +
                    DecimalText(static_cast<int>(minutes)) + Cp437(" minuutin sisällä."));
  if (notify) NotifySysopOfDoubtfulOffer(run, sender);
}

}  // namespace holva
