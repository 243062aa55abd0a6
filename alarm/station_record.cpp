/*
 * Stores station records as lines of text, reading the whole file for each query and rewriting it
 * whole for a change. RecordLine and ParseRecordLine are the two directions of the format. The
 * update functions render all records before and after the caller's edits, and write through a
 * temporary file when the two texts differ. Nothing is cached: RecordOf returns a copy, and
 * changing that copy saves nothing.
 */
#include "alarm/station_record.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "core/calendar.h"
#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "core/whole_file.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

bool AllDigits(const std::string& text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::optional<int> Count(const std::string& text) {
  // At most six digits keep the value to 999999, so stoi cannot overflow; signs and blanks are
  // refused as non-digits.
  if (text.empty() || text.size() > 6 || !AllDigits(text, text.size())) return std::nullopt;
  return std::stoi(text);
}

// "2612250608/104".
std::optional<OriginStamp> ParseStamp(const std::string& text, const String255& callsign) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos || !AllDigits(text.substr(0, slash), 10)) return std::nullopt;
  const std::optional<int> number = Count(text.substr(slash + 1));
  if (!number) return std::nullopt;
  return OriginStamp{callsign.str(), text.substr(0, slash), *number};
}

bool ReadField(const std::string& key, const std::string& value, StationRecord& record) {
  // The stamp takes its host from record.callsign, so ParseRecordLine must set that before it
  // reads any field.
  if (key == "stamp") return (record.stamp = ParseStamp(value, record.callsign)).has_value();
  if (key == "offer" || key == "notified") {
    (key == "offer" ? record.offer : record.notified) = value;
    // The value is stored before it is checked; a false result makes ParseRecordLine drop the
    // record, so a bad time goes no further.
    return AllDigits(value, 10);
  }
  // RecordLine writes this field just when it is true, as 1, so "stranger=0" is refused.
  if (key == "stranger") return (record.stranger = value == "1");
  const std::optional<int> count = Count(value);
  if (key == "awaiting" && count) record.awaiting = *count;
  if (key == "wrong" && count) record.wrong = *count;
  if (key == "logins" && count) record.logins = *count;
  // An unknown key fails here even with a good number, which refuses the whole line.
  return count.has_value() && (key == "awaiting" || key == "wrong" || key == "logins");
}

std::vector<StationRecord> ReadRecords() {
  std::vector<StationRecord> records;
  TextReader file;
  const int error = file.Open(kStationRecordFile);
  if (error == platform::dos::kFileNotFound &&
      !platform::Files().StatusOf(kStationRecordFile).exists) {
    return records;
  }
  StopOnError(error);
  while (!file.AtEnd()) {
    if (auto record = ParseRecordLine(file.ReadWholeLine())) records.push_back(*record);
  }
  file.Close();
  return records;
}

void WriteRecords(const std::vector<StationRecord>& records) {
  TextWriter file;
  StopOnError(file.CreateNew(kStationRecordTemporary));
  for (const StationRecord& record : records) file.WriteLine(RecordLine(record));
  CommitReplacement(file, kStationRecordFile);
}

std::string AllLines(const std::vector<StationRecord>& records) {
  std::string text;
  for (const StationRecord& record : records) text += RecordLine(record) + "\n";
  return text;
}

long MinuteNumber(const std::string& when) {
  const auto part = [&](std::size_t at) { return std::stoi(when.substr(at, 2)); };
  // For "2612250617" the days up to 25 December 2026 become hours, then minutes, and the time of
  // day adds 6 * 60 + 17 = 377.
  return (DayNumber(2000 + part(0), part(2), part(4)) * 24 + part(6)) * 60 + part(8);
}

}  // namespace

std::string RecordLine(const StationRecord& record) {
  std::string line = record.callsign.str();
  const auto field = [&line](std::string_view key, std::string_view value) {
    line.append(" ").append(key).append("=").append(value);
  };
  if (record.stamp) field("stamp", record.stamp->when + "/" + std::to_string(record.stamp->number));
  if (record.awaiting > 0) field("awaiting", std::to_string(record.awaiting));
  if (record.wrong > 0) field("wrong", std::to_string(record.wrong));
  if (!record.offer.empty()) field("offer", record.offer);
  if (!record.notified.empty()) field("notified", record.notified);
  if (record.stranger) field("stranger", "1");
  if (record.logins > 0) field("logins", std::to_string(record.logins));
  return line;
}

std::optional<StationRecord> ParseRecordLine(const std::string& line) {
  std::istringstream words(line);
  std::string callsign, field;
  if (!(words >> callsign) || callsign.size() > kLongestRecordKey) return std::nullopt;
  StationRecord record;
  record.callsign = String255::FromBytes(callsign);
  while (words >> field) {
    const std::size_t equals = field.find('=');
    if (equals == std::string::npos ||
        !ReadField(field.substr(0, equals), field.substr(equals + 1), record)) {
      return std::nullopt;
    }
  }
  return record;
}

std::vector<StationRecord> AllRecords() { return ReadRecords(); }

StationRecord RecordOf(const String255& callsign) {
  for (const StationRecord& record : ReadRecords()) {
    if (record.callsign == callsign) return record;
  }
  StationRecord fresh;
  fresh.callsign = callsign;
  return fresh;
}

bool HasRecord(const String255& callsign) {
  for (const StationRecord& record : ReadRecords()) {
    if (record.callsign == callsign) return true;
  }
  return false;
}

void UpdateRecord(const String255& callsign, const std::function<void(StationRecord&)>& change) {
  UpdateRecords({callsign}, change);
}

void UpdateRecords(const std::vector<String255>& callsigns,
                   const std::function<void(StationRecord&)>& change) {
  std::vector<StationRecord> records = ReadRecords();
  const std::string before = AllLines(records);
  for (const String255& callsign : callsigns) {
    bool found = false;
    for (StationRecord& record : records) {
      // The loop does not stop at the first match, so records that share a callsign are all
      // changed. A callsign given twice has change run twice on its record.
      if (!(record.callsign == callsign)) continue;
      change(record);
      found = true;
    }
    if (!found) {
      records.emplace_back().callsign = callsign;
      change(records.back());
    }
  }
  // A record made above adds at least its callsign to the text, so it is written even if change
  // left it at its start.
  if (AllLines(records) != before) WriteRecords(records);
}

void UpdateEveryRecord(const std::vector<String255>& listed,
                       const std::function<void(StationRecord&, bool listed)>& change) {
  std::vector<StationRecord> records = ReadRecords();
  const std::string before = AllLines(records);
  // Missing records are added before change runs: growing the vector inside the loop over records
  // would invalidate its iterators. A callsign listed twice still gets one record.
  for (const String255& callsign : listed) {
    const auto has = [&](const StationRecord& r) { return r.callsign == callsign; };
    if (std::none_of(records.begin(), records.end(), has))
      records.emplace_back().callsign = callsign;
  }
  for (StationRecord& record : records) {
    const auto same = [&](const String255& callsign) { return record.callsign == callsign; };
    change(record, std::any_of(listed.begin(), listed.end(), same));
  }
  if (AllLines(records) != before) WriteRecords(records);
}

std::string RecordClock() {
  const platform::LocalTime now = platform::Now();
  char text[16];
  // Each part is padded to two digits, giving the ten digits that MinutesBetween asks for.
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", now.year % 100, now.month, now.day,
                now.hour, now.minute);
  return text;
}

long MinutesBetween(const std::string& from, const std::string& to) {
  // An empty time, as in a record that never had an offer, gives 0 here instead of making stoi or
  // substr throw. That looks the same as two equal times, so a caller that needs the difference
  // must test for empty first.
  if (!AllDigits(from, 10) || !AllDigits(to, 10)) return 0;
  return MinuteNumber(to) - MinuteNumber(from);
}

}  // namespace holva
