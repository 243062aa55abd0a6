/*
 * Compares stations' neighbour lists, challenge positions and password files, and works out which
 * links and stations the flood depends on. The descriptions are first read into a map by callsign,
 * which the comparisons walk and which makes the output sorted. Their results then decide which
 * links enter a graph, and searches of that graph from the first station find what is unreachable
 * and what a single loss would split. The order matters, since the graph is built from the
 * out-of-step pairs already found. Printing is separate and works from the result alone.
 */
#include "drill/analysis/weak_points.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "drill/analysis/inspect.h"
#include "drill/analysis/real_station.h"
#include "drill/network/mail.h"

namespace holva::drill {

namespace {

// A station as the analysis reads it: its entries and its password file's
// secrets and code index.
struct Read {
  // Points into the network given to FindWeakPoints, which must stay unchanged while the map is in
  // use. The WeakPoints returned hold copies only.
  const StationDescription* description = nullptr;
  std::map<std::string, NeighbourEntry> entries;
  std::vector<std::string> secrets;  // the password file's first eight lines
  std::string codeIndex;
};

std::map<std::string, Read> ReadStations(const NetworkDescription& network) {
  std::map<std::string, Read> stations;
  for (const StationDescription& station : network.stations) {
    // One description for each callsign is expected: a second one would replace the pointer and
    // secrets but add its entries to those of the first.
    Read& read = stations[station.callsign];
    read.description = &station;
    for (const std::string& line : station.entryLines) AddEntry(line, read.entries);
    std::vector<std::string> lines = ConfigurationLines(station.passwordFile);
    // Taken before the lines are cut to eight, since the index is the ninth; afterwards it would
    // always be "?".
    read.codeIndex = ShownCodeIndex(lines);
    // The minimum keeps resize from padding a short file with blank lines.
    lines.resize(std::min<std::size_t>(lines.size(), 8));
    read.secrets = lines;
  }
  return stations;
}

void FindListings(const std::map<std::string, Read>& stations, WeakPoints& weak) {
  for (const auto& [callsign, station] : stations) {
    for (const std::string& neighbour : station.description->neighbours) {
      const auto other = stations.find(neighbour);
      // A one-sided link is found once, from the side that lists it.
      if (other == stations.end()) {
        weak.outside.push_back({callsign, neighbour});
      } else if (!other->second.description->Lists(callsign)) {
        weak.oneSided.push_back({callsign, neighbour});
      }
    }
  }
}

// What `sender` sent `holder` (its entry's sent positions) against what
// `holder` holds as received from it.
void CheckDirection(const std::string& sender, const Read& from, const std::string& holder,
                    const Read& to, WeakPoints& weak) {
  const auto sent = from.entries.find(holder);
  const auto held = to.entries.find(sender);
  const std::string s = sent == from.entries.end() ? "" : sent->second.sent;
  const std::string h = held == to.entries.end() ? "" : held->second.received;
  // A missing entry counts as empty, and an empty sent field is out of step even when both sides
  // are empty, as with a pair that never exchanged challenges. Sent "10" against held "11" is out
  // of step, "9" against "9" is not.
  if (s.empty() || s != h) weak.outOfStep.push_back({sender, holder, s, h});
}

void FindOutOfStep(const std::map<std::string, Read>& stations, WeakPoints& weak) {
  for (const auto& [callsign, station] : stations) {
    for (const std::string& neighbour : station.description->neighbours) {
      const auto other = stations.find(neighbour);
      // Links that fail here are already in FindListings' results. A link listed both ways is met
      // once from each end, so both directions are checked, each with its own possible finding.
      if (other == stations.end() || !other->second.description->Lists(callsign)) continue;
      CheckDirection(callsign, station, neighbour, other->second, weak);
    }
  }
}

void FindPasswordDifferences(const std::map<std::string, Read>& stations, const std::string& first,
                             WeakPoints& weak) {
  // at() would throw for an unknown callsign; first is the front station's, which ReadStations has
  // entered.
  const Read& reference = stations.at(first);
  weak.codeIndex = reference.codeIndex;
  for (const auto& [callsign, station] : stations) {
    if (station.secrets != reference.secrets) weak.otherPasswordFile.push_back(callsign);
    if (station.codeIndex != reference.codeIndex)
      weak.otherCodeIndex.push_back({callsign, station.codeIndex});
  }
}

using Graph = std::map<std::string, std::set<std::string>>;

// The links the flood passes.
Graph FloodGraph(const std::map<std::string, Read>& stations, const WeakPoints& weak) {
  std::set<StationPair> refused;
  // One direction out of step closes the link both ways. If OH2BBB sent 10 and OH2CCC holds 11,
  // the link is refused even though the other direction matches.
  for (const OutOfStep& pair : weak.outOfStep) {
    refused.insert({pair.sender, pair.holder});
    refused.insert({pair.holder, pair.sender});
  }
  Graph graph;
  for (const auto& [callsign, station] : stations) {
    // Makes a node even for a station with no usable link. Without it, Reached would throw at
    // graph.at and the station would not be reported as unreachable.
    graph[callsign];
    for (const std::string& neighbour : station.description->neighbours) {
      const auto other = stations.find(neighbour);
      if (other == stations.end() || !other->second.description->Lists(callsign)) continue;
      // Compared with the neighbour, not with the first station, so two stations sharing another
      // password file can still be linked. Each condition reads the same from both ends, which
      // makes every link appear in both directions.
      if (refused.count({callsign, neighbour}) || other->second.secrets != station.secrets ||
          other->second.codeIndex != station.codeIndex)
        continue;
      graph[callsign].insert(neighbour);
    }
  }
  return graph;
}

// The stations reached from `start`, leaving out a station or a link.
std::set<std::string> Reached(const Graph& graph, const std::string& start,
                              const std::string& without, const StationPair& cut) {
  std::set<std::string> reached{start};
  std::deque<std::string> next{start};
  while (!next.empty()) {
    // A copy, because pop_front destroys the element.
    const std::string station = next.front();
    next.pop_front();
    for (const std::string& neighbour : graph.at(station)) {
      // The cut is tried in both orders, as the link is stored from both ends. Stations are marked
      // when queued, so a ring does not loop forever.
      if (neighbour == without || StationPair{station, neighbour} == cut ||
          StationPair{neighbour, station} == cut || reached.count(neighbour))
        continue;
      reached.insert(neighbour);
      next.push_back(neighbour);
    }
  }
  return reached;
}

// The parts that `within` falls into without the station or link, each
// sorted, the part with `anchor` left out (all of them when the anchor
// itself is lost).
std::vector<std::vector<std::string>> PartsCutOff(const Graph& graph,
                                                  const std::set<std::string>& within,
                                                  const std::string& anchor,
                                                  const std::string& without,
                                                  const StationPair& cut) {
  // Each station not yet seen starts a new part. In a star where OH2HUB links OH2AAA, OH2BBB and
  // OH2CCC, and OH2CCC links OH2DDD, losing OH2HUB gives three parts; with OH2AAA as anchor,
  // {OH2BBB} and {OH2CCC, OH2DDD} are returned.
  std::vector<std::set<std::string>> parts;
  std::set<std::string> seen;
  for (const std::string& station : within) {
    if (station == without || seen.count(station)) continue;
    parts.push_back(Reached(graph, station, without, cut));
    seen.insert(parts.back().begin(), parts.back().end());
  }
  // A single part means that the rest still hangs together, as when the star loses OH2BBB.
  if (parts.size() < 2) return {};
  const auto kept = std::find_if(parts.begin(), parts.end(),
                                 [&](const std::set<std::string>& p) { return p.count(anchor); });
  if (kept != parts.end()) parts.erase(kept);
  std::vector<std::vector<std::string>> cutOff;
  for (const std::set<std::string>& part : parts) cutOff.emplace_back(part.begin(), part.end());
  return cutOff;
}

void FindCuts(const Graph& graph, WeakPoints& weak) {
  // Cuts are sought only among the stations reached now, so a weak link between unreachable
  // stations is not reported.
  const std::set<std::string> reached = Reached(graph, weak.from, "", {});
  for (const auto& [callsign, station] : graph) {
    if (!reached.count(callsign)) weak.unreachable.push_back(callsign);
  }
  for (const std::string& station : reached) {
    auto parts = PartsCutOff(graph, reached, weak.from, station, {});
    if (!parts.empty()) weak.cutStations.push_back({station, std::move(parts)});
  }
  for (const std::string& a : reached) {
    for (const std::string& b : graph.at(a)) {
      // Each link stands in the graph twice; this keeps the one in alphabetical order, which also
      // fixes its name, as in "OH2AAA-OH2HUB".
      if (b < a) continue;
      auto parts = PartsCutOff(graph, reached, weak.from, "", {a, b});
      if (!parts.empty()) weak.cutLinks.push_back({a + "-" + b, std::move(parts)});
    }
  }
}

}  // namespace

// from and codeIndex are left out because they are filled in even when nothing is found. A new
// kind of finding must be added here, or PrintWeakPoints would print "nothing" beside it.
bool WeakPoints::Empty() const {
  return oneSided.empty() && outside.empty() && outOfStep.empty() && otherPasswordFile.empty() &&
         otherCodeIndex.empty() && unreachable.empty() && cutStations.empty() && cutLinks.empty();
}

WeakPoints FindWeakPoints(const NetworkDescription& network) {
  WeakPoints weak;
  // front() below needs at least one station.
  if (network.stations.empty()) return weak;
  weak.from = network.stations.front().callsign;
  const std::map<std::string, Read> stations = ReadStations(network);
  FindListings(stations, weak);
  FindOutOfStep(stations, weak);
  FindPasswordDifferences(stations, weak.from, weak);
  // Needs the out-of-step pairs from FindOutOfStep: run earlier, it would let the flood pass links
  // that refuse it.
  FindCuts(FloodGraph(stations, weak), weak);
  return weak;
}

namespace {

// {{OH2BBB}, {OH2CCC, OH2DDD}} becomes "OH2BBB; and OH2CCC, OH2DDD".
std::string Parts(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> each;
  for (const auto& part : parts) each.push_back(Joined(part, ", "));
  return Joined(each, "; and ");
}

std::string Positions(const std::string& positions) {
  return positions.empty() ? "nothing" : positions;
}

}  // namespace

void PrintWeakPoints(const WeakPoints& weak, std::ostream& out) {
  out << "Before the exercise\n";
  for (const auto& [a, b] : weak.oneSided)
    out << "  one-sided link: " << a << " lists " << b << ", " << b << " does not list " << a
        << "\n";
  for (const auto& [a, b] : weak.outside)
    out << "  outside the rehearsal: " << a << " lists " << b << ", which is not rehearsed\n";
  for (const OutOfStep& pair : weak.outOfStep)
    out << "  out of step: " << pair.sender << " sent " << pair.holder << " "
        << Positions(pair.sent) << ", " << pair.holder << " holds " << Positions(pair.held) << "\n";
  for (const std::string& station : weak.otherPasswordFile)
    out << "  another password file: " << station << " (not " << weak.from << "'s)\n";
  for (const auto& [station, index] : weak.otherCodeIndex)
    out << "  another code index: " << station << " at " << index << " (" << weak.from << " at "
        << weak.codeIndex << ")\n";
  if (!weak.unreachable.empty())
    out << "  the country-wide flood from " << weak.from
        << " cannot reach: " << Joined(weak.unreachable, ", ") << "\n";
  for (const CutOff& cut : weak.cutStations) {
    // The first station has no side of its own left when it is lost, so its parts are all that
    // remains and the wording differs.
    out << "  losing station " << cut.lost
        << (cut.lost == weak.from ? " splits the rest into: " : " cuts off: ") << Parts(cut.parts)
        << "\n";
  }
  for (const CutOff& cut : weak.cutLinks)
    out << "  losing link " << cut.lost << " cuts off: " << Parts(cut.parts) << "\n";
  if (weak.Empty()) out << "  nothing: every link is listed both ways and in step\n";
}

}  // namespace holva::drill
