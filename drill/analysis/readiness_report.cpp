#include "drill/analysis/readiness_report.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "drill/network/mail.h"
#include "drill/network/network.h"

namespace holva::drill {

namespace {

constexpr const char* kEnd = "end of report";

std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

// A positions field as holva-check writes it: "none", "unreadable", or what
// the entry's field of 14 columns holds, without the blanks around it. The
// rehearsal lays the field out in those columns again, so any other text
// would be rehearsed as other positions than the station holds.
void RequirePositionsField(const std::string& field, const char* which, const std::string& where) {
  constexpr std::size_t kFieldWidth = 14;
  if (field == "none" || field == "unreadable" ||
      (!field.empty() && field.size() <= kFieldWidth && field.front() != ' ' &&
       field.back() != ' '))
    return;
  throw std::runtime_error(where + ": the " + which + " positions '" + field +
                           "' are neither an entry's field of 14 columns nor 'none' or "
                           "'unreadable'");
}

// "received X sent Y" or "received X": the fields as the report has them.
ReportedNeighbour NeighbourOf(const std::string& value, bool withSent, const std::string& where) {
  ReportedNeighbour neighbour;
  const std::size_t received = value.find(" received ");
  if (received == std::string::npos) throw std::runtime_error(where + ": no received positions");
  neighbour.callsign = value.substr(0, received);
  RequireCallsign(neighbour.callsign, where + ": the neighbour");
  const std::size_t from = received + 10;
  if (!withSent) {
    neighbour.received = value.substr(from);
    RequirePositionsField(neighbour.received, "received", where);
    return neighbour;
  }
  const std::size_t sent = value.find(" sent ", from);
  if (sent == std::string::npos) throw std::runtime_error(where + ": no sent positions");
  neighbour.received = value.substr(from, sent - from);
  neighbour.sent = value.substr(sent + 6);
  RequirePositionsField(neighbour.received, "received", where);
  RequirePositionsField(neighbour.sent, "sent", where);
  return neighbour;
}

using Setter = std::string StationReport::*;

const std::map<std::string, Setter>& Fields() {
  static const std::map<std::string, Setter> fields = {
      {"station", &StationReport::callsign},
      {"sysop", &StationReport::sysop},
      {"made", &StationReport::made},
      {"mode", &StationReport::mode},
      {"code index", &StationReport::codeIndex},
      {"password file", &StationReport::fingerprint},
      {"check", &StationReport::check},
  };
  return fields;
}

void TakeLine(const std::string& line, const std::string& where, StationReport& report,
              std::map<std::string, bool>& seen) {
  // No file of a station holds one inside a line, and the rehearsal's
  // HOLVA.SYS and password file would end at it.
  if (line.find('\x1A') != std::string::npos)
    throw std::runtime_error(where + ": a Ctrl-Z, the end of a DOS text file, inside the report");
  const std::size_t colon = line.find(": ");
  const std::string key = line.substr(0, colon);
  const std::string value = colon == std::string::npos ? "" : line.substr(colon + 2);
  if (colon != std::string::npos && key == "neighbour") {
    report.neighbours.push_back(NeighbourOf(value, true, where));
  } else if (colon != std::string::npos && key == "pending") {
    report.pending.push_back(NeighbourOf(value, false, where));
  } else if (const auto field = Fields().find(key);
             colon != std::string::npos && field != Fields().end() && !seen[key]) {
    report.*(field->second) = value;
    seen[key] = true;
  } else {
    throw std::runtime_error(where + ": a line a report of version 1 has not: " + line);
  }
}

void RequireComplete(const StationReport& report, const std::map<std::string, bool>& seen) {
  for (const auto& [key, setter] : Fields()) {
    if (!seen.count(key)) throw std::runtime_error(report.source + ": the report has no " + key);
  }
  RequireCallsign(report.callsign, report.source + ": the station");
  // HOLVA.SYS takes a line that begins with "#" for a comment, so no
  // station's sysop setting does, and the rehearsal's would be passed over.
  if (report.sysop.starts_with('#'))
    throw std::runtime_error(report.source + ": the sysop '" + report.sysop +
                             "' begins with '#', as no setting of HOLVA.SYS does");
  // As holva-check writes it: the station's index, or "?" when its
  // password file holds none from 1 to 5. The rehearsal lays the station's
  // file out at that index.
  const std::string& index = report.codeIndex;
  if (index != "?" && (index.size() != 1 || index[0] < '1' || index[0] > '5'))
    throw std::runtime_error(report.source + ": the code index '" + index +
                             "' is neither 1 to 5 nor '?'");
  if (report.madeSecond < 0)
    throw std::runtime_error(report.source + ": the report's time is no time: " + report.made);
}

}  // namespace

long long CivilSeconds(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char end = 0;
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &end) != 6)
    return -1;
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) ||
      h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    return -1;
  // Days from 1 March of year 0, so that a leap day ends its year.
  const int year = mo <= 2 ? y - 1 : y;
  const int month = mo <= 2 ? mo + 9 : mo - 3;
  const long long days =
      365LL * year + year / 4 - year / 100 + year / 400 + (153 * month + 2) / 5 + d - 1;
  return ((days * 24 + h) * 60 + mi) * 60 + s;
}

std::vector<StationReport> ParseReports(const std::string& text, const std::string& source) {
  std::vector<StationReport> reports;
  const std::vector<std::string> lines = SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string first = WithoutTrailingBlanks(lines[i]);
    if (!first.starts_with(kReportVersionPrefix)) continue;
    StationReport report;
    report.source = source + ":" + std::to_string(i + 1);
    const std::string version = first.substr(std::string(kReportVersionPrefix).size());
    if (version != "1") {
      throw std::runtime_error(report.source + ": a readiness report of version '" + version +
                               "', which this holva-drill cannot read (it reads version 1)");
    }
    std::map<std::string, bool> seen;
    for (++i;; ++i) {
      if (i >= lines.size()) throw std::runtime_error(report.source + ": the report is cut short");
      const std::string line = WithoutTrailingBlanks(lines[i]);
      if (line == kEnd) break;
      TakeLine(line, source + ":" + std::to_string(i + 1), report, seen);
    }
    report.madeSecond = CivilSeconds(report.made);
    RequireComplete(report, seen);
    reports.push_back(std::move(report));
  }
  return reports;
}

}  // namespace holva::drill
