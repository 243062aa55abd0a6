// HOLVA.NRO, what the station remembers of its neighbours: a stamp that
// stands ahead of the station's clock, and fields that HOLVA could not
// read and keeps as they stand.
#include "alarm/station_record.h"
#include "setup/station_check.h"

namespace holva::setup {

namespace {

void CheckStamp(const StationRecord& record, const std::string& now, Findings& findings) {
  if (!record.stamp || MinutesBetween(now, record.stamp->when) <= 0) return;
  const std::string callsign = record.callsign.str();
  const std::string stamp = StampText(*record.stamp);
  findings.Warning(
      kStationRecordFile, 0,
      "the stamp of " + callsign + " (message " + stamp +
          ") stands ahead of this station's clock: every offer and reply that " + callsign +
          "'s host numbered before it is dropped as stale; if the clock is right, "
          "give command A, which forgets it",
      callsign + ":n leima (viesti " + stamp +
          ") on tämän aseman kelloa edellä: jokainen tarjous ja vastaus, jonka " + callsign +
          ":n BBS numeroi ennen sitä, hylätään vanhentuneena; jos kello on oikein, "
          "anna komento A, joka unohtaa leiman");
}

void CheckUnread(const StationRecord& record, Findings& findings) {
  if (record.unread.empty()) return;
  const std::string fields = record.unread.substr(1);
  findings.Warning(kStationRecordFile, 0,
                   "the line of " + record.callsign.str() + " holds fields that do not read (" +
                       fields + "): HOLVA keeps them as they stand and counts afresh",
                   record.callsign.str() + ":n rivillä on kenttiä, joita ei voi lukea (" + fields +
                       "): HOLVA säilyttää ne sellaisinaan ja laskee alusta");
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
