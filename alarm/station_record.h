// What this station remembers of each station it exchanges messages with,
// in HOLVA.NRO, one line per station: "OH3RBB stamp=2612250608/104
// awaiting=1 wrong=2 offer=2612250607 notified=2612250610". Only fields
// that are not at their start are written (a station's line may hold its
// callsign alone); a missing file is no record.
//
// - stamp: the sending host's date and message number of the last
//   challenge offer or reply taken from it. One sent before it is stale:
//   the hosts handed it on out of order (a reply can overtake the offer
//   its station sent first), and taking it would leave the pair out of
//   step.
// - awaiting: the offers, regional alarms and all-clears sent to it that
//   its reply (a new challenge) has not answered yet. A reply when none is
//   awaited is one this station has reason to doubt.
// - wrong: the wrong answers in its regional messages since its last right
//   one.
// - offer: when its last offer was taken; a second one soon after is one
//   to doubt.
// - notified: when the sysop was last told of a doubt about it, which is
//   also when this station last sent it a fresh offer of its own to heal
//   the link: at most once an hour, so that no forged message can make a
//   station flood the network or its sysop's mail.
// - stranger: a station without entry whose offer was only logged, once,
//   since the pending-station lines were full.
// - logins: for an operator's callsign (with its SSID, "OH2OP-0"), the
//   challenges it failed in a row: wrong answers, and challenges drawn anew
//   before the last was answered.
// - stale: the offers and replies dropped in a row because their stamp was
//   older than the one that stands.
// - answered: 1 once the replies awaited were all taken. A reply after
//   that is a second reply to one challenge: one of the two was forged.
// - conflict: when the sysop was last told of such a second reply, which
//   is also when the link was last healed for one: at most once an hour.
// - unlisted: on the line of kUnlistedKey, the replies from titles without a
//   neighbour entry that came since the sysop was last told of one.
//
// Every value a record holds reads back as written: a count stops at
// kMostRecordCount, and the key is any word without a blank. A field that
// does not read (damaged, or written by a later version) is kept as it
// stands and the rest of its line read, so that no write shortens the file.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alarm/origin_stamp.h"
#include "core/string255.h"

namespace holva {

inline constexpr const char* kStationRecordFile = "HOLVA.NRO";
inline constexpr const char* kStationRecordTemporary = "NUMEROT.$$$";

struct StationRecord {
  String255 callsign;
  std::optional<OriginStamp> stamp;
  int awaiting = 0;
  int wrong = 0;
  std::string offer;     // "yymmddhhmm", empty: none yet
  std::string notified;  // "yymmddhhmm", empty: never
  bool stranger = false;
  int logins = 0;
  int stale = 0;
  bool answered = false;
  std::string conflict;  // "yymmddhhmm", empty: never
  int unlisted = 0;
  std::string unread;  // the fields that did not read, " key=value" each
};

// The highest count a record keeps, and the highest message number of a
// stamp: nine digits, as the routing lines give them.
inline constexpr int kMostRecordCount = 999'999'999;
// One more, stopping at the highest.
void CountOneMore(int& count);

// The record of the replies from titles without a neighbour entry, taken
// together: a forger can make titles up without end, so they have one line
// and one hourly limit between them. No callsign begins with "*".
inline constexpr const char* kUnlistedKey = "*UNLISTED";

// The key of an operator's record, his callsign with its SSID, is cut at
// ten characters; any other key is the word its station's messages name.
inline constexpr int kLongestRecordKey = 10;

// The line of a record and back; a line without a key is nothing.
std::string RecordLine(const StationRecord& record);
std::optional<StationRecord> ParseRecordLine(const std::string& line);

// Every record, in the file's order.
std::vector<StationRecord> AllRecords();
// The station's record (its start when it has none yet).
StationRecord RecordOf(const String255& callsign);
bool HasRecord(const String255& callsign);
// Reads the records, lets `change` edit every record `matches` picks (the
// station's own, made when missing, with `callsign`), and writes them back
// when that changed them. A file that is there but cannot be read is a
// fatal stop: a file written without its lines would lose them.
void UpdateRecord(const String255& callsign, const std::function<void(StationRecord&)>& change);
// The same for each of the stations, in one write.
void UpdateRecords(const std::vector<String255>& callsigns,
                   const std::function<void(StationRecord&)>& change);
// Every record, those of `listed` made when missing; `change` is told
// whether the record is one of them. One write.
void UpdateEveryRecord(const std::vector<String255>& listed,
                       const std::function<void(StationRecord&, bool listed)>& change);

// The run's clock as a record keeps it, "yymmddhhmm", and the minutes from
// one such time to another (negative when the second is earlier).
std::string RecordClock();
long MinutesBetween(const std::string& from, const std::string& to);
// Whether the text is such a time: ten digits.
bool IsRecordTime(std::string_view text);

}  // namespace holva
