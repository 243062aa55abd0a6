// HOLVA.NRO, what the station remembers of its neighbours: a stamp that
// stands ahead of the station's clock, and fields that HOLVA could not
// read and keeps as they stand.
#include "alarm/station_record.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

void CheckStamp(const StationRecord& record, const std::string& now, Findings& findings) {
  if (!record.stamp || MinutesBetween(now, record.stamp->when) <= 0) return;
  findings.Warning(kStationRecordFile, 0, texts::kStampAhead,
                   {record.callsign.str(), StampText(*record.stamp)});
}

void CheckUnread(const StationRecord& record, Findings& findings) {
  if (record.unread.empty()) return;
  findings.Warning(kStationRecordFile, 0, texts::kUnreadFields,
                   {record.callsign.str(), record.unread.substr(1)});
}

}  // namespace

void CheckStationRecord(const StationUnderCheck& /*station*/, Findings& findings) {
  const std::string now = RecordClock();
  for (const StationRecord& record : AllRecords()) {
    CheckStamp(record, now, findings);
    CheckUnread(record, findings);
  }
}

}  // namespace holva::setup
