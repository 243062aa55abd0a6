/*
 * Writes the drill's outcome as plain text in three independent parts: the calls in order, a table
 * of the stations' final states, and the sysops' mail. Each reads the network and changes only the
 * stream, whose left alignment stays set afterwards.
 */
#include "drill/report.h"

#include <iomanip>

#include "core/cp437.h"
#include "drill/files.h"
#include "drill/inspect.h"

namespace holva::drill {

namespace {

std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

// A neighbour without a state is shown as "--", just like one whose challenges are out of step, so
// a row may read "OH2AAA ok, OH2CRD --".
std::string ChallengeColumn(const NetworkStates& states, const StationDescription& station,
                            const StationState& state) {
  std::vector<std::string> links;
  for (const std::string& neighbour : station.neighbours) {
    const auto other = states.find(neighbour);
    const bool ok = other != states.end() &&
                    ChallengesInStep(state, station.callsign, other->second, neighbour);
    links.push_back(neighbour + (ok ? " ok" : " --"));
  }
  return Joined(links, ", ");
}

}  // namespace

void PrintTimeline(const HostNetwork& network, std::ostream& out) {
  out << "Timeline\n";
  for (const TimelineEntry& entry : network.timeline()) {
    // A width holds for one item only and never cuts: a call longer than 42 characters pushes the
    // rest of its line to the right.
    out << "  " << entry.time << "  " << std::left << std::setw(7) << entry.station << " "
        << std::setw(42) << entry.call << " exit " << std::setw(3) << entry.status;
    if (!entry.sent.empty()) out << "  sent: " << Joined(entry.sent, ", ");
    if (!entry.note.empty()) out << "  [" << entry.note << "]";
    out << "\n";
  }
}

void PrintStationTable(const HostNetwork& network, std::ostream& out) {
  // These widths must match those of the rows below; the challenges come last because their length
  // varies.
  out << "Stations\n  " << std::left << std::setw(8) << "station" << std::setw(14) << "mode"
      << std::setw(7) << "index" << std::setw(6) << "held" << std::setw(10) << "pending"
      << std::setw(9) << "notices"
      << "challenges with each neighbour\n";
  // All states are read before the first row, since a row compares its station with neighbours
  // further down.
  const NetworkStates states = InspectAllStations(network);
  for (const StationDescription& station : network.network().stations) {
    const StationState& state = states.at(station.callsign);
    out << "  " << std::setw(8) << station.callsign << std::setw(14) << state.mode << std::setw(7)
        << state.codeIndex << std::setw(6) << (state.heldMail ? "yes" : "no") << std::setw(10)
        << (state.pending.empty() ? "-" : Joined(state.pending, ",")) << std::setw(9)
        << state.sysopNotices << ChallengeColumn(states, station, state) << "\n";
  }
}

void PrintSysopMail(const HostNetwork& network, std::ostream& out) {
  for (const StationDescription& station : network.network().stations) {
    const std::string mail = ReadBytes(network.DirectoryOf(station.callsign) / kSysopMailbox);
    if (mail.empty()) continue;
    // Mailboxes hold code page 437 text, converted here for a UTF-8 reader.
    out << "Sysop mail at " << station.callsign << "\n" << Cp437ToUtf8(mail);
  }
}

}  // namespace holva::drill
