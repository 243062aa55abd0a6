/*
 * Builds a network to rehearse from stations' reports and one password file, and prints what the
 * reports say of themselves. Reports are read from files or directories, reduced to the newest for
 * each station, and turned one by one into a neighbour list and a password file. A station whose
 * fingerprint differs from the given file's gets generated secrets instead. Oddities such as old
 * reports or another mode become findings and do not stop the work, while a short password file or
 * a lack of reports throws.
 */
#include "drill/analysis/reported_network.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <stdexcept>

#include "core/password_fingerprint.h"
#include "drill/analysis/real_station.h"
#include "drill/network/files.h"
#include "drill/network/station_layout.h"

namespace holva::drill {

namespace {

namespace fs = std::filesystem;

// Only ever lengthens: text wider than its column is kept whole and pushes the columns after it to
// the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// A reported field as the entry's columns hold it. An unreadable field is
// rehearsed as unreadable text of its own on each side, so that it never
// matches the other side's.
std::string EntryField(const std::string& reported, const char* unreadable) {
  if (reported == "none") return "";
  if (reported == "unreadable") return unreadable;
  return reported;
}

// The callsign fills columns 0 to 5, the received positions 7 to 20, and the sent positions start
// at column 22. Received comes before sent, and swapping them would put every pair out of step.
std::string EntryLine(const ReportedNeighbour& neighbour) {
  return Padded(neighbour.callsign, 6) + " " + Padded(EntryField(neighbour.received, "?"), 14) +
         " " + EntryField(neighbour.sent, "??");
}

// As HOLVA writes a stranger's offer into HOLVA.SYS.
std::string PendingLine(const ReportedNeighbour& pending) {
  // The leading '#' marks a comment in HOLVA.SYS, so the line names no neighbour. There are no
  // sent positions in it.
  return "#" + Padded(pending.callsign, 6) + " " + Padded(EntryField(pending.received, "?"), 14) +
         "  UUSI ASEMA ! ";
}

std::string PasswordText(const std::vector<std::string>& secretLines, const std::string& index) {
  std::string text;
  for (const std::string& line : secretLines) text += line + "\r\n";
  return text + index + "\r\n";
}

// Secret lines first, then code words: the order in which ReadRealStation takes them out of a
// password file.
std::vector<std::string> SecretLinesOf(const NetworkSecrets& secrets) {
  std::vector<std::string> lines(secrets.secretLines.begin(), secrets.secretLines.end());
  lines.insert(lines.end(), secrets.codeWords.begin(), secrets.codeWords.end());
  return lines;
}

std::string Where(const StationReport& report) {
  return report.callsign + "'s report at " + report.source + ", made " + report.made;
}

// The newest report of each station, in the order the stations first
// come; what is older said.
std::vector<StationReport> Newest(const std::vector<StationReport>& reports,
                                  std::vector<std::string>& findings) {
  std::vector<StationReport> newest;
  // Holds places in newest, not pointers, since push_back may move the elements. For reports A at
  // second 100, B at 50 and A at 200, the result is A at 200, then B, with one finding about A at
  // 100.
  std::map<std::string, std::size_t> at;
  for (const StationReport& report : reports) {
    const auto found = at.find(report.callsign);
    if (found == at.end()) {
      at[report.callsign] = newest.size();
      newest.push_back(report);
      continue;
    }
    StationReport& kept = newest[found->second];
    // On a tie the report that comes later in the input wins.
    const bool newer = report.madeSecond >= kept.madeSecond;
    const StationReport& older = newer ? kept : report;
    const StationReport& rehearsed = newer ? report : kept;
    findings.push_back("stale: " + Where(older) + ", is older than its report at " +
                       rehearsed.source + ", made " + rehearsed.made + ", which is rehearsed");
    // Done last, because older and rehearsed are references and one of them is kept itself:
    // assigning earlier would make the finding describe the new report twice.
    if (newer) kept = report;
  }
  return newest;
}

void SayTimes(const StationReport& report, long long nowSecond,
              std::vector<std::string>& findings) {
  // Both limits are strict: a report made exactly a day ago, or exactly an hour ahead, passes
  // without a finding.
  if (nowSecond - report.madeSecond > kStaleSeconds) {
    findings.push_back("stale: " + Where(report) +
                       ", more than a day ago: the station may have changed since");
  } else if (report.madeSecond - nowSecond > 60LL * 60) {
    findings.push_back("ahead: " + Where(report) + ", later than this machine's clock");
  }
}

// Pending stations get an entry line but are not added to the neighbours, so no link is made of
// them. The password file stays empty here and is filled in by NetworkFromReports.
StationDescription StationOf(const StationReport& report) {
  StationDescription station;
  station.callsign = report.callsign;
  station.sysop = report.sysop;
  for (const ReportedNeighbour& neighbour : report.neighbours) {
    station.neighbours.push_back(neighbour.callsign);
    station.entryLines.push_back(EntryLine(neighbour));
  }
  for (const ReportedNeighbour& pending : report.pending) {
    station.entryLines.push_back(PendingLine(pending));
  }
  return station;
}

}  // namespace

ReportedNetwork NetworkFromReports(const std::vector<StationReport>& reports,
                                   const std::string& passwordFileBytes,
                                   const std::string& passwordFileName, long long nowSecond) {
  ReportedNetwork reported;
  reported.passwordFileName = passwordFileName;
  std::vector<std::string> coordinators = ConfigurationLines(passwordFileBytes);
  if (coordinators.size() < 9)
    throw std::runtime_error("--passwords " + passwordFileName +
                             ": not a password file of nine lines");
  // Leaves only the secret lines, so that the fingerprint does not depend on the index line. The
  // index comes from each station's report instead.
  coordinators.resize(kPasswordSecretLines);
  const std::string fingerprint = PasswordFingerprint(coordinators);
  std::map<std::string, std::vector<std::string>> otherFiles;  // by fingerprint
  reported.rehearsed = Newest(reports, reported.findings);
  for (const StationReport& report : reported.rehearsed) {
    SayTimes(report, nowSecond, reported.findings);
    StationDescription station = StationOf(report);
    std::vector<std::string> secrets = coordinators;
    if (report.fingerprint != fingerprint) {
      reported.findings.push_back("another password file: " + Where(report) +
                                  ", gives another fingerprint than " + passwordFileName +
                                  ": rehearsed as holding another file");
      reported.otherPasswordFile.push_back(report.callsign);
      // Stations that reported the same foreign fingerprint share one set of secrets and so still
      // agree with each other. The entry is inserted before size() is read, so fingerprints X, Y,
      // X give seeds of base + 1 and base + 2, and the third station reuses the first set.
      auto& other = otherFiles[report.fingerprint];
      if (other.empty()) other = SecretLinesOf(GenerateSecrets(0x07e1f11eULL + otherFiles.size()));
      secrets = other;
    }
    station.passwordFile = PasswordText(secrets, report.codeIndex);
    // Only a finding: the station is rehearsed all the same.
    if (report.mode != "HAM")
      reported.findings.push_back("mode: " + report.callsign + " reported mode '" + report.mode +
                                  "': the rehearsal starts it in normal mode");
    reported.network.stations.push_back(std::move(station));
  }
  return reported;
}

std::vector<StationReport> ReadReports(const std::vector<std::string>& named) {
  std::vector<fs::path> files;
  for (const std::string& name : named) {
    // A directory may be a mailbox's, with other mail beside the reports;
    // a file named on its own must hold one.
    if (fs::is_directory(name)) {
      std::vector<fs::path> inside;
      for (const auto& entry : fs::directory_iterator(name))
        if (entry.is_regular_file()) inside.push_back(entry.path());
      // directory_iterator gives no fixed order. Sorting fixes the order of the stations, and with
      // it the first station, where FindWeakPoints starts the flood, and the winner of a tie in
      // Newest.
      std::sort(inside.begin(), inside.end());
      files.insert(files.end(), inside.begin(), inside.end());
    } else if (fs::is_regular_file(name)) {
      // Parsed here only to refuse a named file without a report; the loop below parses it again.
      // Files found in a directory skip this check and may add nothing.
      if (ParseReports(ReadBytes(name), name).empty())
        throw std::runtime_error("--reports: no readiness report in " + name);
      files.push_back(name);
    } else {
      throw std::runtime_error("--reports: no file or directory " + name);
    }
  }
  std::vector<StationReport> reports;
  for (const fs::path& file : files) {
    std::vector<StationReport> more = ParseReports(ReadBytes(file), file.string());
    reports.insert(reports.end(), more.begin(), more.end());
  }
  // Reached when nothing was named, or when the directories named hold no report.
  if (reports.empty()) throw std::runtime_error("--reports: no readiness report");
  return reports;
}

long long LocalNowSecond() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Goes through local date text and CivilSeconds, not the raw time_t, which counts from the epoch
  // in UTC: subtracting a report's local time from that would be off by the zone's offset.
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return CivilSeconds(text);
}

void PrintReports(const ReportedNetwork& reported, std::ostream& out) {
  out << "The reports (against " << reported.passwordFileName << ")\n";
  // Only the reports kept by Newest are listed; those passed over appear in the findings.
  for (const StationReport& report : reported.rehearsed) {
    out << "  " << report.callsign << " at " << report.source << ", made " << report.made
        << ": mode " << report.mode << ", code index " << report.codeIndex << ", check "
        << report.check << "\n";
  }
  for (const std::string& finding : reported.findings) out << "  " << finding << "\n";
}

}  // namespace holva::drill
