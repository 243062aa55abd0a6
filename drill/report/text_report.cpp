#include "drill/report/text_report.h"

#include <iomanip>

#include "core/cp437.h"
#include "drill/analysis/inspect.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"

namespace holva::drill {

namespace {

std::string ChallengeColumn(const FinalRow& row) {
  std::vector<std::string> links;
  for (const auto& [neighbour, ok] : row.challenges)
    links.push_back(neighbour + (ok ? " ok" : " --"));
  return Joined(links, ", ");
}

}  // namespace

void PrintTimeline(const HostNetwork& network, std::ostream& out) {
  out << "Timeline\n";
  for (const TimelineEntry& entry : network.timeline()) {
    out << "  " << entry.time << "  " << std::left << std::setw(7) << entry.station << " "
        << std::setw(42) << entry.call << " exit " << std::setw(3) << entry.status;
    if (!entry.sent.empty()) out << "  sent: " << Joined(entry.sent, ", ");
    if (!entry.note.empty()) out << "  [" << entry.note << "]";
    out << "\n";
  }
}

std::vector<FinalRow> FinalTable(const HostNetwork& network) {
  const NetworkStates states = InspectAllStations(network);
  std::vector<FinalRow> rows;
  for (const StationDescription& station : network.network().stations) {
    const StationState& state = states.at(station.callsign);
    FinalRow row{station.callsign,   state.mode, state.codeIndex, state.heldMail, state.pending,
                 state.sysopNotices, {}};
    for (const std::string& neighbour : station.neighbours) {
      const auto other = states.find(neighbour);
      row.challenges.push_back(
          {neighbour, other != states.end() &&
                          ChallengesInStep(state, station.callsign, other->second, neighbour)});
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void PrintStationTable(const HostNetwork& network, std::ostream& out) {
  out << "Stations\n  " << std::left << std::setw(8) << "station" << std::setw(14) << "mode"
      << std::setw(7) << "index" << std::setw(6) << "held" << std::setw(10) << "pending"
      << std::setw(9) << "notices"
      << "challenges with each neighbour\n";
  for (const FinalRow& row : FinalTable(network)) {
    out << "  " << std::setw(8) << row.callsign << std::setw(14) << row.mode << std::setw(7)
        << row.codeIndex << std::setw(6) << (row.held ? "yes" : "no") << std::setw(10)
        << (row.pending.empty() ? "-" : Joined(row.pending, ",")) << std::setw(9) << row.notices
        << ChallengeColumn(row) << "\n";
  }
}

void PrintSysopMail(const HostNetwork& network, std::ostream& out) {
  for (const StationDescription& station : network.network().stations) {
    const std::string mail = ReadBytes(network.DirectoryOf(station.callsign) / kSysopMailbox);
    if (mail.empty()) continue;
    out << "Sysop mail at " << station.callsign << "\n" << Cp437ToUtf8(mail);
  }
}

}  // namespace holva::drill
