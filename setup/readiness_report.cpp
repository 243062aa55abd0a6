/*
 * Turns a station into a readiness report and returns its lines or writes them as a message into
 * the host's import file. LoadForReport loads the configuration and passwords, sums them up and
 * runs the check; ReadinessReportLines then only formats what it is handed. MakeReadinessReport
 * and SendReadinessReport both go this way, so the sysop sees the same lines that are sent.
 * Callsigns and the mode word have their control bytes shown before they enter a line, and
 * position fields pass through PositionsField.
 */
#include "setup/readiness_report.h"

#include <cstdio>
#include <stdexcept>

#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "core/callsign.h"
#include "core/control_bytes.h"
#include "core/password_fingerprint.h"
#include "server/pending_stations.h"

namespace holva::setup {

namespace {

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A field of blanks alone has no first character to cut from and gives "", which PositionsField
  // reports as "none".
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Five positions as the field holds them, or a word: whatever else a
// field holds stays at the station.
std::string PositionsField(const String255& field) {
  const std::string text = Trimmed(field.view());
  if (text.empty()) return "none";
  return ArePositionsReadable(field) ? text : "unreadable";
}

// The neighbour's name as the drill takes it: the text before the first
// blank, at most six characters; control bytes shown as "?".
std::string CallsignOf(const String255& line) {
  return WithControlBytesShown(line.TextBeforeFirstBlank().str().substr(0, kLongestCallsign));
}

std::string NeighbourLine(const String255& entry) {
  return "neighbour: " + CallsignOf(entry) + " received " +
         PositionsField(ReceivedPositions(entry)) + " sent " + PositionsField(SentPositions(entry));
}

// A pending-station line is "#" and then the start of an entry.
std::string PendingLine(const String255& line) {
  // Without the "#" the rest can be read by the same functions as a neighbour's entry. substr
  // throws on an empty line, so call this only for a line that IsPendingStationLine accepts.
  const String255 entry = String255::FromBytes(line.view().substr(1));
  return "pending: " + CallsignOf(entry) + " received " + PositionsField(ReceivedPositions(entry));
}

void AddNeighbourList(const StationUnderCheck& station, std::vector<std::string>& lines) {
  const std::vector<NumberedLine> settings = ConfigurationLines(station.config);
  // With fewer settings than the configuration needs, the place where the neighbour list begins is
  // unknown, and the report goes without one.
  if (settings.size() < static_cast<std::size_t>(kSettingLines)) return;
  const int firstLine = settings[kSettingLines - 1].number + 1;
  for (const NumberedLine& numbered : station.config) {
    if (numbered.number < firstLine) continue;
    const String255 line = String255::FromBytes(numbered.text);
    if (IsNeighbourEntry(line)) lines.push_back(NeighbourLine(line));
    if (IsPendingStationLine(line)) lines.push_back(PendingLine(line));
  }
}

std::string Fingerprint(const StationUnderCheck& station) {
  if (!station.passwordsRead) return "unreadable";
  std::vector<std::string> lines;
  // Only the text of the lines goes into the fingerprint, not their numbers in the file.
  for (const NumberedLine& line : ConfigurationLines(station.passwords)) lines.push_back(line.text);
  return PasswordFingerprint(lines);
}

std::string ModeOf(const StationSummary& summary) {
  return summary.modeFileRead ? WithControlBytesShown(summary.modeWord) : "none";
}

std::string MadeAt(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// Findings of any other severity are in neither number. The words stay plural for 1 too, so the
// line keeps one form for whoever reads it by program.
std::string CheckLine(const Findings& findings) {
  int errors = 0, warnings = 0;
  for (const Finding& finding : findings.all()) {
    if (finding.severity == Severity::kError) ++errors;
    if (finding.severity == Severity::kWarning) ++warnings;
  }
  return "check: " + std::to_string(errors) + " errors, " + std::to_string(warnings) + " warnings";
}

}  // namespace

std::vector<std::string> ReadinessReportLines(const StationUnderCheck& station,
                                              const StationSummary& summary,
                                              const Findings& findings,
                                              const platform::LocalTime& made) {
  // These lines are present whatever the station lacks: a missing mode file gives "none", an empty
  // code index "?" and unread passwords "unreadable".
  std::vector<std::string> lines = {
      kReportVersionLine,
      "station: " + WithControlBytesShown(summary.callsign),
      "sysop: " + WithControlBytesShown(station.run.settings.sysopCallsign.str()),
      "made: " + MadeAt(made),
      "mode: " + ModeOf(summary),
      "code index: " + (summary.codeIndex.empty() ? std::string("?") : summary.codeIndex),
      "password file: " + Fingerprint(station),
      CheckLine(findings),
  };
  AddNeighbourList(station, lines);
  // The last line lets a reader tell a whole report from one cut short on its way.
  lines.push_back("end of report");
  return lines;
}

std::string ReadinessReportTitle(const StationSummary& summary) {
  return "HOLVA readiness " + WithControlBytesShown(summary.callsign);
}

// Splits at the first "@": "OH2CRD@OH5BBS" gives OH2CRD and OH5BBS. An empty routing comes only
// from a text without "@"; "OH2CRD@" is refused, since its empty second part is no callsign.
std::optional<ReportAddress> ParseReportAddress(const std::string& text) {
  const std::size_t at = text.find('@');
  if (at == std::string::npos) {
    if (!IsCallsign(text)) return std::nullopt;
    return ReportAddress{text, ""};
  }
  ReportAddress address{text.substr(0, at), text.substr(at + 1)};
  if (!IsCallsign(address.addressee) || !IsCallsign(address.routing)) return std::nullopt;
  return address;
}

namespace {

struct LoadedStation {
  StationUnderCheck station;
  StationSummary summary;
  Findings findings;
};

LoadedStation LoadForReport() {
  LoadedStation loaded;
  // Kept apart from loaded.findings: what loading finds serves only for the exception's text,
  // while the report counts the findings of CheckStation.
  Findings loading;
  if (!LoadConfigurationAndPasswords(loaded.station, loading)) {
    // The first finding gives the reason; the plain text stands in when loading failed without
    // leaving one.
    throw std::runtime_error(loading.all().empty() ? "HOLVA.SYS cannot be read"
                                                   : "HOLVA.SYS: " + loading.all()[0].english);
  }
  loaded.summary = SummaryOf(loaded.station);
  loaded.findings = CheckStation();
  return loaded;
}

}  // namespace

std::vector<std::string> MakeReadinessReport(const platform::LocalTime& made) {
  const LoadedStation loaded = LoadForReport();
  return ReadinessReportLines(loaded.station, loaded.summary, loaded.findings, made);
}

std::string SendReadinessReport(const ReportAddress& to, const platform::LocalTime& made) {
  const LoadedStation loaded = LoadForReport();
  const RunContext& run = loaded.station.run;
  // This and the callsign check below come before the batch is made, so a station that cannot send
  // is refused with nothing written.
  if (run.settings.importPath.empty()) throw std::runtime_error("HOLVA.SYS names no import file");
  std::vector<String255> body;
  for (const std::string& line :
       ReadinessReportLines(loaded.station, loaded.summary, loaded.findings, made)) {
    body.push_back(String255::FromBytes(line));
  }
  // An address without a BBS goes to this station's own host, so its own callsign is the routing.
  const String255 routing =
      to.routing.empty() ? run.settings.ownCallsign : String255::FromBytes(to.routing);
  // Tests the routing after the fallback: an own callsign that is empty or begins with a blank
  // would leave the message without a destination.
  if (routing.empty() || routing.StartsWith(' '))
    throw std::runtime_error("HOLVA.SYS names no callsign of the station to route the report by");
  MessageBatch batch(run);
  batch.Write({String255::FromBytes(to.addressee), routing, run.settings.ownCallsign},
              String255::FromBytes(ReadinessReportTitle(loaded.summary)), body,
              static_cast<int>(body.size()));
  // Comes last, after the message with its title and all its lines has been handed to the batch.
  batch.Commit();
  return run.settings.importPath;
}

}  // namespace holva::setup
