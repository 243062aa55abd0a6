/*
 * Keeps one text line per station in HOLVA.NRO and turns it into a StationRecord and back.
 * ParseRecordLine and RecordLine both go through the kFields table, so reading and writing stay in
 * step. The update functions read the whole file, hand records to the caller's change, and rewrite
 * the file when the rendered lines differ. Nothing is held between calls: a lookup reads the file
 * anew.
 */
#include "alarm/station_record.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "core/blank_words.h"
#include "core/calendar.h"
#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "core/whole_file.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

// Compares with '0' to '9' directly, so a sign or blank, which std::stol would take, is refused.
// An empty text passes for length 0, so Count tests for it.
bool AllDigits(std::string_view text, std::size_t length) {
  if (text.size() != length) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// At most nine digits: every count and message number a record keeps.
std::optional<long> Count(std::string_view text) {
  // Nine digits fit a 32-bit int, so neither stol nor the cast in ReadField can overflow.
  if (text.empty() || text.size() > 9 || !AllDigits(text, text.size())) return std::nullopt;
  return std::stol(std::string(text));
}

// "2612250608/104".
std::optional<OriginStamp> ParseStamp(std::string_view text, const String255& callsign) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos || !IsRecordTime(text.substr(0, slash))) {
    return std::nullopt;
  }
  const std::optional<long> number = Count(text.substr(slash + 1));
  if (!number) return std::nullopt;
  // The callsign comes from the line's key, so ParseRecordLine must set the key before it reads
  // the other words.
  return OriginStamp{callsign.str(), std::string(text.substr(0, slash)), *number};
}

// The fields after the key, in the order they are written. Each is one of
// the kinds below, and only a field away from its start is written.
struct Field {
  const char* key;
  // A row sets one of these three and leaves the others null; ReadField and WriteField tell the
  // kind by that.
  int StationRecord::*count;
  std::string StationRecord::*time;
  bool StationRecord::*flag;
};

// The row order is the order on the line. A new StationRecord member needs a row here, or code of
// its own as the stamp has, to be read and written.
const Field kFields[] = {
    {"awaiting", &StationRecord::awaiting, nullptr, nullptr},
    {"wrong", &StationRecord::wrong, nullptr, nullptr},
    {"offer", nullptr, &StationRecord::offer, nullptr},
    {"notified", nullptr, &StationRecord::notified, nullptr},
    {"stranger", nullptr, nullptr, &StationRecord::stranger},
    {"logins", &StationRecord::logins, nullptr, nullptr},
    {"stale", &StationRecord::stale, nullptr, nullptr},
    {"answered", nullptr, nullptr, &StationRecord::answered},
    {"conflict", nullptr, &StationRecord::conflict, nullptr},
    {"unlisted", &StationRecord::unlisted, nullptr, nullptr},
};

bool ReadField(const Field& field, std::string_view value, StationRecord& record) {
  if (field.count) {
    const std::optional<long> count = Count(value);
    if (count) record.*field.count = static_cast<int>(*count);
    return count.has_value();
  }
  if (field.time) {
    if (IsRecordTime(value)) record.*field.time = std::string(value);
    return IsRecordTime(value);
  }
  // A flag has one spelling: "stranger=0" does not read and is kept with the unread words.
  if (value != "1") return false;
  record.*field.flag = true;
  return true;
}

void WriteField(const Field& field, const StationRecord& record, std::string& line) {
  std::string value;
  if (field.count && record.*field.count > 0) value = std::to_string(record.*field.count);
  if (field.time) value = record.*field.time;
  if (field.flag && record.*field.flag) value = "1";
  if (!value.empty()) line.append(" ").append(field.key).append("=").append(value);
}

// Reads "key=value" into the record; false when it does not read.
bool ReadWord(std::string_view word, StationRecord& record) {
  const std::size_t equals = word.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view key = word.substr(0, equals), value = word.substr(equals + 1);
  if (key == "stamp") return (record.stamp = ParseStamp(value, record.callsign)).has_value();
  for (const Field& field : kFields) {
    if (key == field.key) return ReadField(field, value, record);
  }
  return false;
}

// The key of an unread field, so that a field written anew replaces it.
std::string_view KeyOf(std::string_view word) { return word.substr(0, word.find('=')); }

// Asks WriteField itself, so the answer agrees with what RecordLine has put on the line.
bool WrittenKnown(std::string_view key, const StationRecord& record) {
  if (key == "stamp") return record.stamp.has_value();
  std::string line;
  for (const Field& field : kFields) {
    if (key == field.key) WriteField(field, record, line);
  }
  return !line.empty();
}

std::vector<StationRecord> ReadRecords() {
  std::vector<StationRecord> records;
  TextReader file;
  const platform::DosError error = file.Open(kStationRecordFile);
  // The error code alone is not enough: the file's status must also say it is absent, or the run
  // goes on to StopOnError.
  if (error.code() == platform::dos::kFileNotFound &&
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

// Expects ten digits, which MinutesBetween has checked, and takes the years as 20yy. From
// "2612222359" to "2612230000" is one day more, 1440 minutes, less the 1439 already gone: 1.
long MinuteNumber(const std::string& when) {
  const auto part = [&](std::size_t at) { return std::stoi(when.substr(at, 2)); };
  return (DayNumber(2000 + part(0), part(2), part(4)) * 24 + part(6)) * 60 + part(8);
}

}  // namespace

bool IsRecordTime(std::string_view text) { return AllDigits(text, 10); }

// From 999999999 one more would make ten digits, which Count refuses, and the field would come
// back unread.
void CountOneMore(int& count) {
  if (count < kMostRecordCount) ++count;
}

std::string RecordLine(const StationRecord& record) {
  std::string line = record.callsign.str();
  if (record.stamp) {
    line += " stamp=" + record.stamp->when + "/" + std::to_string(record.stamp->number);
  }
  for (const Field& field : kFields) WriteField(field, record, line);
  // With awaiting now 1, the unread words "awaiting=12x foo=3" leave only "foo=3"; with awaiting
  // still 0 both are written again.
  for (std::string_view word : BlankSeparatedWords(record.unread)) {
    if (!WrittenKnown(KeyOf(word), record)) line.append(" ").append(word);
  }
  return line;
}

std::optional<StationRecord> ParseRecordLine(const std::string& line) {
  const std::vector<std::string_view> words = BlankSeparatedWords(line);
  if (words.empty() || words[0].size() > String255::kMaxLength) return std::nullopt;
  StationRecord record;
  record.callsign = String255::FromBytes(words[0]);
  for (std::size_t k = 1; k < words.size(); ++k) {
    // When a key is repeated, the last value that reads stands: "wrong=2 wrong=3" gives 3.
    if (!ReadWord(words[k], record)) record.unread.append(" ").append(words[k]);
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
  // Rendered from the parsed records, not copied from the file, so a blank line or a "wrong=0" in
  // the file causes no write by itself.
  const std::string before = AllLines(records);
  for (const String255& callsign : callsigns) {
    bool found = false;
    // The loop does not stop at the first match: each line with this callsign is changed.
    for (StationRecord& record : records) {
      if (!(record.callsign == callsign)) continue;
      change(record);
      found = true;
    }
    if (!found) {
      // The new line alone makes the texts differ, so the station gets its line even when the
      // change leaves the record at its start.
      records.emplace_back().callsign = callsign;
      change(records.back());
    }
  }
  if (AllLines(records) != before) WriteRecords(records);
}

void UpdateEveryRecord(const std::vector<String255>& listed,
                       const std::function<void(StationRecord&, bool listed)>& change) {
  std::vector<StationRecord> records = ReadRecords();
  const std::string before = AllLines(records);
  // Missing records are added before the pass below, so the change runs once for each record, old
  // or new; a callsign listed twice adds one record.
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
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", now.year % 100, now.month, now.day,
                now.hour, now.minute);
  return text;
}

long MinutesBetween(const std::string& from, const std::string& to) {
  // An empty time, meaning none yet, also gives 0, the same as two equal times; a caller that must
  // tell them apart has to test for it first.
  if (!IsRecordTime(from) || !IsRecordTime(to)) return 0;
  return MinuteNumber(to) - MinuteNumber(from);
}

}  // namespace holva
