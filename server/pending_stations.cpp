#include "server/pending_stations.h"

#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "server/texts.h"

namespace holva {

namespace {

constexpr int kMostStrangersLogged = 100;
const String255 kMarker = "  UUSI ASEMA ! ";

bool IsPendingLineOf(const String255& line, const String255& sender) {
  return IsPendingStationLine(line) &&
         line.Substring(2, String255::kMaxLength).TextBeforeFirstBlank() == sender;
}

// A stranger past the bound is logged once, while the record has room for
// strangers; after that it is dropped without a word, as is any flood.
void LogStrangerOnce(const RunContext& run, const String255& sender) {
  int strangers = 0;
  for (const StationRecord& record : AllRecords()) {
    if (record.callsign == sender && record.stranger) return;
    strangers += record.stranger;
  }
  if (strangers >= kMostStrangersLogged) return;
  UpdateRecord(sender, [](StationRecord& record) { record.stranger = true; });
  LogEvent(run, Filled(texts::kTooManyPending,
                       {sender, String255::FromBytes(std::to_string(kMostPendingStations))}));
}

}  // namespace

bool IsPendingStationLine(const String255& line) {
  return line.StartsWith('#') && line.Find(kMarker) > 0;
}

void PassPendingLine(NeighbourListRewrite& rewrite, const String255& line, const String255& sender,
                     const String255& offered, PendingScan& scan) {
  ++scan.lines;
  if (scan.replaced || !IsPendingLineOf(line, sender)) {
    rewrite.KeepCurrentLine();
    return;
  }
  rewrite.WriteNewLine(PendingStationLine(sender, offered));
  scan.replaced = true;
}

bool CanBeCallsign(const String255& title) {
  if (title.empty() || title.size() > 6 || title.StartsWith('#')) return false;
  for (int p = 1; p <= title.size(); ++p) {
    const unsigned char c = static_cast<unsigned char>(title.At(p));
    if (c <= ' ' || c >= 127) return false;
  }
  return true;
}

void TakeStrangersOffer(const RunContext& run, NeighbourListRewrite& rewrite,
                        const PendingScan& scan, const String255& sender,
                        const String255& offered) {
  if (!CanBeCallsign(sender)) {
    rewrite.Discard();
    LogEvent(run, Filled(texts::kNotACallsign, {sender}));
    return;
  }
  if (scan.replaced) {
    rewrite.Commit();  // the sysop was told of the station at its first offer
    return;
  }
  if (scan.lines >= kMostPendingStations) {
    rewrite.Discard();
    LogStrangerOnce(run, sender);
    return;
  }
  // The pending-station line goes at the end of a whole new copy, so a
  // crash leaves the old HOLVA.SYS or the new one, never a cut line.
  rewrite.WriteNewLine(PendingStationLine(sender, offered));
  rewrite.Commit();
  NotifySysopOfNewStation(run, sender);
}

String255 PendingStationLine(const String255& sender, const String255& offered) {
  String255 line = sender;
  line.Insert("#", 1);
  line.Insert("   ", 8);
  line.Insert(offered, 8);
  line.Insert(kMarker, 24);
  return line;
}

}  // namespace holva
