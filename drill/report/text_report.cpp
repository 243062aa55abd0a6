/*
 * Prints the drill's outcome as aligned text and works out the figures behind it. FinalTable and
 * CountOrdinaryMail inspect the stations' present state, so they are to be called once the
 * exercise is over; the timeline and the per-step figures come from what was recorded on the way.
 * OrdinaryMailFailures then turns the totals into messages for the verdict. The column widths in a
 * heading and in its rows must be changed together.
 */
#include "drill/report/text_report.h"

#include <iomanip>
#include <map>

#include "core/cp437.h"
#include "drill/analysis/inspect.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"

namespace holva::drill {

namespace {

// Gives, for example, "OH2RAA ok, OH2RAB --", where the dashes mean not in step. It is the last
// column, as its length varies with the number of neighbours.
std::string ChallengeColumn(const FinalRow& row) {
  std::vector<std::string> links;
  for (const auto& [neighbour, ok] : row.challenges)
    links.push_back(neighbour + (ok ? " ok" : " --"));
  return Joined(links, ", ");
}

void PrintOrdinarySteps(const ExerciseRecord& record, std::ostream& out) {
  // std::left stays set on the stream, while std::setw holds for the next item alone and so is
  // given again for each column.
  out << "  " << std::left << std::setw(44) << "step" << std::setw(8) << "station" << std::setw(6)
      << "held"
      << "released\n";
  for (const StepRecord& step : record.steps()) {
    for (const auto& [callsign, at] : step.stations) {
      // Mail that was merely carried earns no row; it shows in the sums per station.
      if (at.ordinaryHeld == 0 && at.ordinaryReleased == 0) continue;
      const std::string where = step.exercise + ":" + std::to_string(step.line) + " " + step.text;
      // setw pads but does not cut. A long step text pushes the columns to the right, and the
      // space after it keeps it apart from the callsign. 43 and that space match the heading's 44.
      out << "  " << std::setw(43) << where << " " << std::setw(8) << callsign << std::setw(6)
          << at.ordinaryHeld << at.ordinaryReleased << "\n";
    }
  }
}

// Sets no alignment of its own: it relies on PrintOrdinarySteps having set std::left on the same
// stream.
void PrintOrdinaryStations(const HostNetwork& network, const ExerciseRecord& record,
                           std::ostream& out) {
  std::map<std::string, StationAtStep> sums;
  for (const StepRecord& step : record.steps()) {
    for (const auto& [callsign, at] : step.stations) {
      sums[callsign].ordinaryCarried += at.ordinaryCarried;
      sums[callsign].ordinaryHeld += at.ordinaryHeld;
      sums[callsign].ordinaryReleased += at.ordinaryReleased;
      // Assigned and not added, because this is a level and not a flow. If a step holds 3 and a
      // later one releases 3, the sums are 3 held and 3 released, and the level at the end is 0.
      sums[callsign].ordinaryHeldNow = at.ordinaryHeldNow;
    }
  }
  out << "  " << std::setw(8) << "station" << std::setw(9) << "written" << std::setw(9) << "carried"
      << std::setw(6) << "held" << std::setw(10) << "released"
      << "held at the end\n";
  for (const StationDescription& station : network.network().stations) {
    // A station that no step recorded gets a new entry here, so it still has its row.
    const StationAtStep& sum = sums[station.callsign];
    out << "  " << std::setw(8) << station.callsign << std::setw(9)
        << network.OrdinaryWrittenAt(station.callsign) << std::setw(9) << sum.ordinaryCarried
        << std::setw(6) << sum.ordinaryHeld << std::setw(10) << sum.ordinaryReleased
        << sum.ordinaryHeldNow << "\n";
  }
}

}  // namespace

void PrintTimeline(const HostNetwork& network, std::ostream& out) {
  out << "Timeline\n";
  for (const TimelineEntry& entry : network.timeline()) {
    out << "  " << entry.time << "  " << std::left << std::setw(7) << entry.station << " "
        << std::setw(42) << entry.call << " exit " << std::setw(3) << entry.status;
    if (!entry.sent.empty()) out << "  sent: " << Joined(entry.sent, ", ");
    if (!entry.note.empty()) out << "  [" << entry.note << "]";
    // The three counts are added just to see if there is anything to tell; a call that touched no
    // users' mail gets no such part.
    if (entry.ordinaryCarried + entry.ordinaryHeld + entry.ordinaryReleased > 0) {
      out << "  ordinary mail: " << entry.ordinaryCarried << " carried, " << entry.ordinaryHeld
          << " held, " << entry.ordinaryReleased << " released";
    }
    out << "\n";
  }
}

// Inspects all the stations first, because judging a challenge needs the states of both ends of a
// link. The rows follow the network's order, not that of the states.
std::vector<FinalRow> FinalTable(const HostNetwork& network) {
  const NetworkStates states = InspectAllStations(network);
  std::vector<FinalRow> rows;
  for (const StationDescription& station : network.network().stations) {
    const StationState& state = states.at(station.callsign);
    // The values follow the order of FinalRow's fields, so a field added or moved there must be
    // matched here. The empty braces are the challenges, filled in below.
    FinalRow row{station.callsign,   state.mode, state.codeIndex, state.heldMail, state.pending,
                 state.sysopNotices, {}};
    row.heldOrdinary = state.heldOrdinary;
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
    // A station whose mailbox reads as empty is passed over without a heading.
    const std::string mail = ReadBytes(network.DirectoryOf(station.callsign) / kSysopMailbox);
    if (mail.empty()) continue;
    out << "Sysop mail at " << station.callsign << "\n" << Cp437ToUtf8(mail);
  }
}

// Joins two sources: the network's own counters for what was written, carried, duplicated and
// waiting, and an inspection of the stations for what is held or still in an import file.
OrdinaryTotals CountOrdinaryMail(const HostNetwork& network) {
  const HostNetwork::OrdinaryCount count = network.ordinaryCount();
  OrdinaryTotals totals;
  totals.perStation = network.ordinaryMail();
  totals.written = count.written;
  totals.carried = count.carried;
  totals.duplicated = count.duplicated;
  totals.waiting = count.waiting;
  for (const auto& [callsign, state] : InspectAllStations(network)) {
    totals.held += state.heldOrdinary;
    totals.inImport += state.waitingOrdinary;
    if (state.heldOrdinary > 0) totals.heldAt.push_back({callsign, state.heldOrdinary});
  }
  // What is left when every known place is taken away. With 10 written, 6 carried, 2 held, 1 in an
  // import file and none waiting, 1 is lost. It goes below zero if more turn up than were written.
  totals.lost = totals.written - totals.carried - totals.held - totals.inImport - totals.waiting;
  return totals;
}

// An empty result means that the users' mail gives no reason to fail. Messages waiting or still in
// an import file are no failure in themselves.
std::vector<std::string> OrdinaryMailFailures(const OrdinaryTotals& totals) {
  std::vector<std::string> failures;
  for (const auto& [station, held] : totals.heldAt) {
    failures.push_back(station + " still holds " + std::to_string(held) +
                       " users' messages set aside (MAIL.$$$) that no return to normal mode "
                       "released: they reach no one until it is released");
  }
  if (totals.lost > 0)
    failures.push_back(std::to_string(totals.lost) +
                       " users' messages lost: written into an import file, and now neither "
                       "carried, held nor waiting");
  // The sign is turned so that the message shows a positive number.
  if (totals.lost < 0)
    failures.push_back(std::to_string(-totals.lost) +
                       " users' messages more in the stations' files than were written");
  if (totals.duplicated > 0)
    failures.push_back(std::to_string(totals.duplicated) + " users' messages carried twice");
  return failures;
}

void PrintOrdinaryMail(const HostNetwork& network, const ExerciseRecord& record,
                       std::ostream& out) {
  // Counted anew from the stations' present state, so the closing line matches the JSON summary as
  // long as nothing runs between the two.
  const OrdinaryTotals totals = CountOrdinaryMail(network);
  out << "Ordinary mail (" << totals.perStation
      << " users' messages into each station's import file as each operator's step begins)\n";
  // The steps must be printed before the stations, whose table uses the alignment set here.
  PrintOrdinarySteps(record, out);
  PrintOrdinaryStations(network, record, out);
  out << "  " << totals.written << " written, " << totals.carried << " carried, " << totals.held
      << " held at the end, " << totals.waiting << " waiting for their station, " << totals.inImport
      << " in an import file, " << totals.lost << " lost\n";
}

}  // namespace holva::drill
