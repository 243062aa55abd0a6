// What a station does with messages it has reason to doubt. The protocol
// proves regional alarms by their answers, but offers and replies carry no
// proof: a forged one sets the challenge this station answers at, or the
// one it expects. A station cannot refuse them without breaking the
// protocol, so it counts, tells its sysop, and heals the link with the
// protocol's own means, at most once an hour per station, so that no
// forged message can make it flood the network or its sysop's mail:
//
// - a wrong answer in a regional alarm or all-clear: counted; at 3, 10,
//   30, 100, ... in a row the sysop is told (a right answer is never
//   refused, and sets the count back);
// - a reply (a new challenge) when none is awaited: not taken; the sysop is
//   told and this station sends the neighbour a fresh offer of its own,
//   which the real neighbour answers, so that both ends are in step again;
// - a second reply to one challenge (its awaited reply was taken already):
//   one of the two was forged, and the one taken may be the forger's, so
//   the link is healed again and the sysop told even within the hour of
//   the last doubt, once an hour of its own;
// - a second offer within ten minutes: taken, as the protocol asks (the
//   reply goes to the real station, which doubts it in turn and heals), and
//   the sysop is told;
// - a message whose header names another writer than its title: a user of
//   the neighbour's own BBS wrote it, and it gets that host's real stamp;
//   HOLVA's own messages always name their station in both;
// - a stamp dated more than a day after this station's clock: no host's
//   clock is that far ahead in any time zone, and taken, the stamp would
//   make every real message after it stale. It is never recorded;
// - offers and replies dropped as stale: counted; at 3, 10, 30, ... in a
//   row the sysop is told what to do (command A forgets the stamps).
//
// A message from a title without a neighbour entry is only put before the
// sysop, and at most once an hour for all such titles together: a forger
// can make titles up without end.
#pragma once

#include <optional>
#include <vector>

#include "alarm/origin_stamp.h"
#include "core/run.h"
#include "core/string255.h"

namespace holva {

inline constexpr int kOfferDoubtMinutes = 10;
inline constexpr int kNoticeEveryMinutes = 60;
inline constexpr long kMostStampLeadMinutes = 24L * 60;

// Whether a count of misses in a row is one the sysop hears of: 3, 10, 30,
// 100, 300, 1000, ...
bool IsReportedCount(int count);

// This station sent the stations a message that their reply answers (an
// offer, a regional alarm or all-clear).
void AwaitReplies(const std::vector<String255>& stations);
// Whether a reply from the station is awaited (or nothing is known of it
// yet).
bool ReplyIsAwaited(const String255& station);
// A reply was taken: one fewer is awaited, and its stamp stands. One write
// of the record, so that a crash leaves it as it was or as it is now.
void TakeReply(const String255& station, const std::optional<OriginStamp>& origin);

void NoteWrongAnswer(const RunContext& run, const String255& letter, const String255& sender);
void NoteRightAnswer(const String255& sender);

// Whether a message of the station lacks its host's stamp although the
// station's host stamped what came from it before: another host handed it
// over, so it is not the station's own.
bool LacksItsHostsStamp(const String255& station, const std::optional<OriginStamp>& origin);
// Whether the stamp is dated more than kMostStampLeadMinutes after `now`
// ("yymmddhhmm", the station's clock).
bool StampIsAheadOfClock(const OriginStamp& stamp, const std::string& now);

// A message not taken for doubt (`logged` the log's words for it, `what`
// the notice's): the sysop is told, and the link healed by a fresh offer,
// unless that was done within the hour; else only logged. A sender
// without a neighbour entry is put before the sysop with all such senders
// together, once an hour.
void DoubtMessage(const RunContext& run, const String255& sender, const String255& logged,
                  const String255& what);
// The doubts: a reply that nothing of this station's asked for (or a
// second reply to one challenge), a message without the stamp of the
// station's own host, one with a stamp ahead of the clock, and one whose
// header names another writer.
void DoubtUnawaitedReply(const RunContext& run, const String255& sender);
void DoubtUnstamped(const RunContext& run, char letter, const String255& sender);
void DoubtStampAhead(const RunContext& run, char letter, const String255& sender,
                     const OriginStamp& origin);
void DoubtOtherWriter(const RunContext& run, char letter, const String255& sender,
                      const String255& writer);
// A message from a title without a neighbour entry that the sysop must
// hear of: told at most once an hour, with how many came in between.
void ReportUnlistedSender(const RunContext& run, const String255& sender);
// An offer or reply that its station sent before the one whose stamp
// stands was dropped: counted, and at 3, 10, 30, ... in a row the sysop is
// told what to do.
void NoteStaleMessage(const RunContext& run, const String255& sender, const OriginStamp& standing);
// An offer was taken: its stamp stands (one write of the record), and a
// second one within ten minutes is doubted.
void TakeOffer(const RunContext& run, const String255& sender,
               const std::optional<OriginStamp>& origin);

}  // namespace holva
