// Fuzz target: any bytes as a coordinator's mail, a text that may hold
// readiness reports. A report comes by radio from outside, so the reader
// either refuses the text with the file and line, or takes every report,
// and what it takes is rehearsed as the report says: the HOLVA.SYS that the
// drill lays out for the station, read back as the drill reads a real
// station, names the reported station, sysop and neighbours; each entry
// holds the reported positions in HOLVA's columns; and the station's
// password file holds the reported code index. The coordinator's file is
// that of `holva-drill --seed 1`, whose stations' reports seed the corpus.
//
// The same text as the body of a message that a station's holva-check
// wrote into its host's import file, taken in by the drill's host and kept
// as a message file in the coordinator's mailbox, arrives whole unless it
// holds what ends a message (a Ctrl-Z, a "/EX" at a line's piece), and
// then reads as the text itself does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <stdexcept>

#include "core/callsign.h"
#include "drill/analysis/inspect.h"
#include "drill/analysis/readiness_report.h"
#include "drill/analysis/real_station.h"
#include "drill/analysis/reported_network.h"
#include "drill/network/mail.h"
#include "drill/network/station_layout.h"

using namespace holva;
using namespace holva::drill;

namespace {

// A property that fails names its line in the target before the abort.
void Require(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "readiness_report_fuzz.cpp:%d: the property fails\n", line);
  std::abort();
}

// A positions field as the rehearsed entry's columns hold it, trimmed.
std::string InColumns(const std::string& reported, const std::string& unreadable) {
  if (reported == "none") return "";
  if (reported == "unreadable") return unreadable;
  return reported;
}

// What the drill's inspection reads of one entry line.
NeighbourEntry EntryOf(const std::string& line, const std::string& callsign) {
  std::map<std::string, NeighbourEntry> entries;
  AddEntry(line, entries);
  Require(entries.size() == 1 && entries.count(callsign) == 1);
  return entries[callsign];
}

void CheckRehearsed(const StationReport& report, const StationDescription& station) {
  Require(IsCallsign(report.callsign) && station.callsign == report.callsign);
  Require(report.madeSecond >= 0 && report.madeSecond == CivilSeconds(report.made));
  const StationDescription back = StationOfHolvaSys(HolvaSysText(station), "HOLVA.SYS");
  Require(back.callsign == report.callsign && back.sysop == report.sysop);
  // The layout's own comment line comes before the entries.
  const std::size_t entries = report.neighbours.size() + report.pending.size();
  Require(back.entryLines.size() == entries + 1 && station.entryLines.size() == entries);
  const std::vector<std::string> lines(back.entryLines.begin() + 1, back.entryLines.end());
  Require(lines == station.entryLines);
  Require(back.neighbours.size() == report.neighbours.size());
  for (std::size_t k = 0; k < report.neighbours.size(); ++k) {
    const ReportedNeighbour& neighbour = report.neighbours[k];
    Require(IsCallsign(neighbour.callsign) && back.neighbours[k] == neighbour.callsign);
    const NeighbourEntry entry = EntryOf(lines[k], neighbour.callsign);
    Require(entry.received == InColumns(neighbour.received, "?"));
    Require(entry.sent == InColumns(neighbour.sent, "??"));
  }
  // A pending station stays before the sysop: a comment line of its own.
  for (std::size_t k = 0; k < report.pending.size(); ++k) {
    const std::string& line = lines[report.neighbours.size() + k];
    Require(IsCallsign(report.pending[k].callsign));
    Require(line.starts_with("#" + report.pending[k].callsign + " "));
  }
  Require(ShownCodeIndex(ConfigurationLines(station.passwordFile)) == report.codeIndex);
}

// The reports of a text, or nothing when the reader refuses it.
std::optional<std::vector<StationReport>> Parsed(const std::string& text) {
  try {
    return ParseReports(text, "mail");
  } catch (const std::runtime_error& refused) {
    Require(std::string(refused.what()).starts_with("mail:"));
    return std::nullopt;
  }
}

// The facts of each report, where it stood in its file left out; nothing
// for a text refused.
using Facts = std::optional<std::vector<std::vector<std::string>>>;

Facts FactsOf(const std::optional<std::vector<StationReport>>& reports) {
  if (!reports) return std::nullopt;
  std::vector<std::vector<std::string>> all;
  for (const StationReport& r : *reports) {
    std::vector<std::string> facts = {r.callsign,  r.sysop,       r.made, r.mode,
                                      r.codeIndex, r.fingerprint, r.check};
    for (const ReportedNeighbour& n : r.neighbours)
      facts.insert(facts.end(), {n.callsign, n.received, n.sent});
    facts.push_back("pending:");
    for (const ReportedNeighbour& n : r.pending)
      facts.insert(facts.end(), {n.callsign, n.received});
    all.push_back(facts);
  }
  return all;
}

// The host ends a message at a line that begins with "/EX" in any case, in
// each piece of 79 bytes of a longer line, and its import file at a Ctrl-Z.
bool EndsAMessage(const std::string& text) {
  if (text.find('\x1A') != std::string::npos) return true;
  for (const std::string& line : SplitLines(text)) {
    for (std::size_t at = 0; at < line.size(); at += 79) {
      if (line.size() >= at + 3 && line[at] == '/' && (line[at + 1] | 0x20) == 'e' &&
          (line[at + 2] | 0x20) == 'x')
        return true;
    }
  }
  return false;
}

void CheckCarried(const std::string& text, const Facts& direct) {
  const std::vector<std::string> lines = SplitLines(text);
  std::string import = "SP OH2CRD @ OH2RAA < OH2AAA\r\nHOLVA readiness OH2AAA\r\n";
  for (const std::string& line : lines) import += line + "\r\n";
  const std::vector<MailBlock> blocks = ParseImportFile(import + "/EX\r\n");
  Require(!blocks.empty());
  MailBlock block = blocks.front();
  Require(block.addressee == "OH2CRD" && block.routing == "OH2RAA" && block.sender == "OH2AAA");
  Require(block.title == "HOLVA readiness OH2AAA");
  if (EndsAMessage(text)) return;
  Require(blocks.size() == 1 && block.body == lines);
  block.number = 101;
  block.date = "270101/1200";
  Require(FactsOf(Parsed(ReceivedMessageFile(block))) == direct);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string coordinators = PasswordFileText(GenerateSecrets(1));
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<StationReport>> reports = Parsed(text);
  CheckCarried(text, FactsOf(reports));
  if (!reports) return 0;
  const ReportedNetwork reported =
      NetworkFromReports(*reports, coordinators, "SALA.SAN", CivilSeconds("2027-01-01 12:00:00"));
  Require(reported.rehearsed.size() == reported.network.stations.size());
  Require(reported.rehearsed.size() <= reports->size());
  for (std::size_t i = 0; i < reported.rehearsed.size(); ++i)
    CheckRehearsed(reported.rehearsed[i], reported.network.stations[i]);
  return 0;
}
