/*
 * Runs the stations of a drill in rounds: the turns of a round work in parallel, each from its own
 * start time, and what they did is then merged. RunRound gives each turn its seed and start,
 * TakeIn sorts the recorded runs by time, and TakeInRun numbers their messages and passes them to
 * Route. TakeIn changes the hosts, queue, timeline and clock only after the parallel work is over,
 * in an order set by the runs' times. LayOut or AddStation must have filled hosts_ before a
 * station counts as up. Stations and links can also be taken out, and stations brought back.
 */
#include "drill/network/host_network.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "core/callsign.h"
#include "drill/network/files.h"
#include "drill/network/mixed_seed.h"
#include "drill/network/parallel.h"

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kDrillStart = 1797933600;  // 2026-12-22 10:00:00

// A file of the directory whose name matches ignoring case, as the host and
// HOLVA find them.
fs::path FindIgnoringCase(const fs::path& directory, const std::string& name) {
  if (fs::exists(directory / name)) return directory / name;
  if (!fs::is_directory(directory)) return {};
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::string found = entry.path().filename().string();
    if (found.size() == name.size() &&
        std::equal(found.begin(), found.end(), name.begin(),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return entry.path();
    }
  }
  return {};
}

// A directory of this drill's own in /dev/shm, or in the work directory.
fs::path MakeMailroom(const fs::path& work) {
  // mkdtemp writes the chosen name over the X's, so pattern must be a changeable string and holds
  // the real path afterwards.
  std::string pattern = "/dev/shm/holva-drill-mail-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) return pattern;
  fs::create_directories(work / "mailroom");
  return work / "mailroom";
}

}  // namespace

std::string DrillClock(long seconds) {
  const std::time_t now = kDrillStart + seconds;
  std::tm broken;
  // UTC, so the machine's time zone does not shift the drill's times.
  gmtime_r(&now, &broken);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return text;
}

std::string RoutingDate(long seconds) {
  const std::string clock = DrillClock(seconds);  // "2026-12-22 10:00:00"
  // Cuts fixed columns from the clock text and drops the seconds: "2026-12-22 10:00:00" becomes
  // "261222/1000".
  return clock.substr(2, 2) + clock.substr(5, 2) + clock.substr(8, 2) + "/" + clock.substr(11, 2) +
         clock.substr(14, 2);
}

std::string ActiveMessageDirectory(const fs::path& stationDirectory) {
  const fs::path initSrv = FindIgnoringCase(stationDirectory / "host", "INIT.SRV");
  if (initSrv.empty()) return "";
  int counted = 0;
  for (const std::string& line : SplitLines(ReadBytes(initSrv))) {
    // Only # lines are skipped. Blank lines count, so a blank fifth line yields the same empty
    // string as a missing file.
    if (!line.empty() && line[0] == '#') continue;
    if (++counted == 5) return line;
  }
  return "";
}

HostNetwork::HostNetwork(NetworkDescription network, fs::path workDirectory, std::string holva,
                         std::uint64_t seed)
    : network_(std::move(network)),
      work_(std::move(workDirectory)),
      holva_(std::move(holva)),
      seed_(seed),
      jobs_(CoreCount()),
      secrets_(GenerateSecrets(seed)) {
  fs::create_directories(work_);
  mailroom_ = MakeMailroom(work_);
}

HostNetwork::~HostNetwork() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(mailroom_, ignored);
}

void HostNetwork::UseSecrets(const NetworkSecrets& secrets, int codeIndex) {
  secrets_ = secrets;
  codeIndex_ = codeIndex;
}

void HostNetwork::LayOut() {
  const NetworkSecrets foreign = GenerateSecrets(seed_ ^ 0x5eedf00dULL);
  // Each task lays out one station's own directory. hosts_ is filled afterwards in this thread,
  // because a std::map cannot take insertions from several threads at once.
  ForEachInParallel(network_.stations.size(), jobs_, [&](std::size_t i) {
    const StationDescription& station = network_.stations[i];
    LayOutStation(DirectoryOf(station.callsign), station, secrets_, foreign, codeIndex_);
  });
  for (const StationDescription& station : network_.stations) hosts_[station.callsign] = Host{};
  IndexStations();
}

void HostNetwork::AddStation(const StationDescription& station) {
  network_.stations.push_back(station);
  LayOutStation(DirectoryOf(station.callsign), station, secrets_, secrets_, codeIndex_);
  // The fresh Host replaces any old entry, so IndexStations has to come after it and after the
  // push_back.
  hosts_[station.callsign] = Host{};
  IndexStations();
}

// The hosts point at their stations' plans; adding a station may move them.
void HostNetwork::IndexStations() {
  for (const StationDescription& station : network_.stations)
    hosts_[station.callsign].description = &station;
}

const StationDescription& HostNetwork::DescriptionOf(const std::string& station) const {
  const auto host = hosts_.find(station);
  if (host == hosts_.end()) throw std::runtime_error("no station " + station);
  return *host->second.description;
}

// The one place a station's name becomes a path: a name that could climb
// out of the work directory never does, wherever it came from.
fs::path HostNetwork::DirectoryOf(const std::string& station) const {
  RequireCallsign(station, "the station");
  return work_ / station;
}

bool HostNetwork::IsUp(const std::string& station) const {
  const auto host = hosts_.find(station);
  return host != hosts_.end() && host->second.up;
}

bool HostNetwork::Reachable(const std::string& station) const {
  const auto host = hosts_.find(station);
  return host != hosts_.end() && host->second.up && host->second.onAir;
}

void HostNetwork::TakeOut(const std::string& station) {
  const auto host = hosts_.find(station);
  if (host == hosts_.end()) throw std::runtime_error("--without: no station " + station);
  host->second.up = host->second.onAir = false;
  out_.push_back(station);
  timeline_.push_back(HostEvent(station, "out for the drill (--without)"));
}

void HostNetwork::CutLink(const std::string& a, const std::string& b) {
  const StationDescription* first = network_.Find(a);
  const StationDescription* second = network_.Find(b);
  // One side listing the other is enough for a link; an unknown station gives a null pointer and
  // lists nothing.
  if (!(first && first->Lists(b)) && !(second && second->Lists(a)))
    throw std::runtime_error("--without: no link " + a + "-" + b);
  cut_.push_back({a, b});
  timeline_.push_back(HostEvent(a, "link to " + b + " cut (--without)"));
}

// out_ keeps a station even after it has returned; being in back_ is what ends its absence.
bool HostNetwork::IsOut(const std::string& station) const {
  return std::find(out_.begin(), out_.end(), station) != out_.end() &&
         std::find(back_.begin(), back_.end(), station) == back_.end();
}

void HostNetwork::BringBack(const std::string& station) {
  if (!IsOut(station)) throw std::runtime_error("--without: " + station + " is not out");
  back_.push_back(station);
  Host& host = hosts_.at(station);
  host.up = true;
  // Without this the next turn could start at the time the station last worked, before its return.
  host.doneAt = seconds_;
  BringOnAir(station);
  // Renames the event that BringOnAir has just added, so no other event may come between.
  timeline_.back().call = "back (--without)";
}

bool HostNetwork::IsCut(const std::string& a, const std::string& b) const {
  // A cut has no direction: the pair matches in either order.
  return std::any_of(cut_.begin(), cut_.end(), [&](const auto& link) {
    return (link.first == a && link.second == b) || (link.first == b && link.second == a);
  });
}

int HostNetwork::Waiting(const std::string& station) const {
  return static_cast<int>(std::count_if(queue_.begin(), queue_.end(),
                                        [&](const Delivery& d) { return d.station == station; }));
}

std::string HostNetwork::Clock() const { return DrillClock(seconds_); }

// What a host did that was no run of HOLVA.
TimelineEntry HostNetwork::HostEvent(const std::string& station, const std::string& what,
                                     const std::string& note) const {
  TimelineEntry entry;
  entry.time = Clock().substr(11);
  entry.station = station;
  entry.call = what;
  entry.note = note;
  return entry;
}

void HostNetwork::RunRound(const std::vector<TurnPlan>& plans, bool now) {
  ++rounds_;
  std::vector<StationTurn> turns;
  turns.reserve(plans.size());
  for (std::size_t i = 0; i < plans.size(); ++i) {
    // Seeds depend on the round and the place in plans, not on the thread. Neighbouring turns
    // start 2^20 = 1048576 apart, which leaves that much room before the next turn's start.
    const std::uint64_t seeds =
        MixedSeed(seed_ * 1000003ULL + static_cast<std::uint64_t>(rounds_)) +
        (static_cast<std::uint64_t>(i) << 20);
    const auto host = hosts_.find(plans[i].station);
    // A turn goes on from when its station was last done, which may lie before the drill's clock,
    // unless now asks for the current time.
    const long start = now || host == hosts_.end() ? seconds_ : host->second.doneAt;
    turns.emplace_back(*this, plans[i].station, seeds, start, IsUp(plans[i].station));
  }
  std::exception_ptr failure;
  try {
    ForEachInParallel(plans.size(), jobs_, [&](std::size_t i) { plans[i].work(turns[i]); });
  } catch (...) {
    // Held back so that TakeIn still records the runs made before the failure; the caller gets the
    // exception afterwards.
    failure = std::current_exception();
  }
  TakeIn(turns);
  if (failure) std::rethrow_exception(failure);
}

// The runs of the round in the order of their times, the turns' order
// within a time; the drill's clock stands where the last turn ended.
void HostNetwork::TakeIn(std::vector<StationTurn>& turns) {
  struct Ordered {
    long seconds;
    std::size_t turn;
    StationRun* run;
  };
  std::vector<Ordered> runs;
  long last = seconds_;
  for (std::size_t t = 0; t < turns.size(); ++t) {
    for (StationRun& run : turns[t].runs()) runs.push_back({run.seconds, t, &run});
    last = std::max(last, turns[t].seconds());
  }
  // With turn 0 at 10 and 30 seconds and turn 1 at 10 and 20, the runs come from turns 0, 1, 1, 0.
  // stable_sort keeps runs of one turn at the same second in their own order. Message numbers
  // follow this order.
  std::stable_sort(runs.begin(), runs.end(), [](const Ordered& a, const Ordered& b) {
    return a.seconds != b.seconds ? a.seconds < b.seconds : a.turn < b.turn;
  });
  for (const Ordered& ordered : runs) TakeInRun(turns[ordered.turn].station(), *ordered.run);
  // Mail that found its host down waits where it was, before what came
  // after it.
  std::vector<Delivery> waiting;
  for (StationTurn& turn : turns) {
    Host& host = hosts_[turn.station()];
    host.up = turn.up();
    // max keeps a station's time from going backwards.
    host.doneAt = std::max(host.doneAt, turn.seconds());
    for (MailBlock& block : turn.waiting())
      waiting.push_back({turn.station(), std::move(block), false, last});
  }
  queue_.insert(queue_.begin(), waiting.begin(), waiting.end());
  // last began at seconds_, so the clock never goes back: at 100, with turns ending at 80 and 130,
  // it moves to 130.
  seconds_ = last;
}

// The host numbers each message it takes in, one after another, and
// writes its number and date into the routing line that goes with it.
void HostNetwork::TakeInRun(const std::string& station, StationRun& run) {
  ++runs_;
  if (run.delivered) delivered_.push_back(*run.delivered);
  problems_.insert(problems_.end(), run.problems.begin(), run.problems.end());
  run.entry.problems = run.problems;
  const std::string date = RoutingDate(run.takenIn);
  for (MailBlock& block : run.taken) {
    // Each message gets one more than its station's last number, and the count goes on across
    // rounds.
    block.number = ++hosts_[station].lastNumber;
    block.date = date;
    Route(station, block, Arrival(timing_, run.takenIn), run.entry);
  }
  // Moved only now, because Route is given the entry in the loop above.
  timeline_.push_back(std::move(run.entry));
}

ProcessResult HostNetwork::Call(const std::string& station, const std::vector<std::string>& words,
                                const std::string& what) {
  ProcessResult result;
  RunRound({{station, [&](StationTurn& turn) { result = turn.Call(words, what); }}});
  return result;
}

void HostNetwork::TakeOffAir(const std::string& station) {
  hosts_.at(station).onAir = false;
  timeline_.push_back(HostEvent(station, "taken off the air"));
}

// What waited for the station is forwarded to it as its neighbours' hosts
// next forward.
void HostNetwork::BringOnAir(const std::string& station) {
  hosts_.at(station).onAir = true;
  // max only ever moves an arrival later: mail due at 500 stays at 500 when the new time would be
  // 380.
  for (Delivery& delivery : queue_) {
    if (delivery.station == station)
      delivery.arrival = std::max(delivery.arrival, Arrival(timing_, seconds_));
  }
  timeline_.push_back(
      HostEvent(station, "back on the air", std::to_string(Waiting(station)) + " messages waited"));
}

}  // namespace holva::drill
