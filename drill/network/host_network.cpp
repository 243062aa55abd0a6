#include "drill/network/host_network.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/callsign.h"
#include "drill/analysis/readiness_report.h"
#include "drill/network/files.h"
#include "drill/network/ordinary_mail.h"
#include "drill/network/parallel.h"
#include "platform/sim_control.h"

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

constexpr int kSimulatedRestartStatus = platform::sim::kRestartStatus;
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

// Each call of the drill gets its own random seed, whatever thread runs it.
std::uint64_t Mixed(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

// A directory of this drill's own in /dev/shm, or in the work directory.
fs::path MakeMailroom(const fs::path& work) {
  std::string pattern = "/dev/shm/holva-drill-mail-XXXXXX";
  if (mkdtemp(pattern.data()) != nullptr) return pattern;
  fs::create_directories(work / "mailroom");
  return work / "mailroom";
}

// A message for HOLVA in the run's entry, as the timeline prints it ("C to
// OH3RBB", its fate in capitals when it went nowhere) and as the reports
// draw it.
void NoteSent(const MailBlock& block, const std::string& fate, TimelineEntry& entry) {
  std::string upper = fate;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  entry.sent.push_back(std::string(1, MessageType(block)) + " to " + block.routing +
                       (fate.empty() ? "" : " (" + upper + ")"));
  entry.messages.push_back({MessageType(block), block.routing, fate});
}

}  // namespace

std::string DrillClock(long seconds) {
  const std::time_t now = kDrillStart + seconds;
  std::tm broken;
  gmtime_r(&now, &broken);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return text;
}

std::string RoutingDate(long seconds) {
  const std::string clock = DrillClock(seconds);  // "2026-12-22 10:00:00"
  return clock.substr(2, 2) + clock.substr(5, 2) + clock.substr(8, 2) + "/" + clock.substr(11, 2) +
         clock.substr(14, 2);
}

std::string ActiveMessageDirectory(const fs::path& stationDirectory) {
  const fs::path initSrv = FindIgnoringCase(stationDirectory / "host", "INIT.SRV");
  if (initSrv.empty()) return "";
  int counted = 0;
  for (const std::string& line : SplitLines(ReadBytes(initSrv))) {
    if (!line.empty() && line[0] == '#') continue;
    if (++counted == 5) return line;
  }
  return "";
}

StationTurn::StationTurn(const HostNetwork& network, const std::string& station,
                         std::uint64_t seeds, long start, bool up)
    : holva_(network.holva()),
      timing_(network.timing()),
      station_(station),
      sysop_(network.DescriptionOf(station).sysop),
      directory_(network.DirectoryOf(station)),
      mailroom_(network.mailroom()),
      seeds_(seeds),
      up_(up),
      seconds_(start) {}

ProcessResult StationTurn::Call(const std::vector<std::string>& words, const std::string& what) {
  if (!up_) throw std::runtime_error(station_ + " is down: its host cannot start");
  const long start = seconds_;
  const int heldBefore = HeldOrdinary();
  seconds_ += timing_.runSeconds;
  const std::string clock = DrillClock(start);
  ProcessResult result =
      RunProcess(holva_, words, directory_.string(),
                 {{"HOLVA_SIM_CLOCK", clock},
                  {"HOLVA_SIM_SEED", std::to_string(Mixed(seeds_ + ++calls_) >> 1)},
                  {"HOLVA_SIM_NO_SYNC", "1"}});
  StationRun run{start, start, {clock.substr(11), station_, what, result.status, {}, "", {}, {}},
                 {},    {},    {}};
  const int heldAfter = HeldOrdinary();
  run.entry.ordinaryHeld = std::max(0, heldAfter - heldBefore);
  run.entry.ordinaryReleased = std::max(0, heldBefore - heldAfter);
  AfterRun(result, run);
  const Writer writer = result.status == kSimulatedRestartStatus ? Writer::kRestart
                        : what.rfind("server: ", 0) == 0         ? Writer::kServer
                                                                 : Writer::kOperator;
  run.takenIn = TakenIn(timing_, writer, seconds_);
  runs_.push_back(std::move(run));
  return result;
}

void StationTurn::Deliver(const MailBlock& block, bool late, long arrival) {
  if (!up_) {
    waiting_.push_back(block);
    return;
  }
  seconds_ = std::max(seconds_, arrival);
  const fs::path file = mailroom_ / (station_ + "-" + std::to_string(seeds_ % 1000000007ULL) + "-" +
                                     std::to_string(calls_ + 1) + ".msg");
  WriteFileBytes(file, ReceivedMessageFile(block));
  Call({file.string()}, "server: " + MessageTypeName(MessageType(block)) + " from " + block.sender +
                            (late ? ", late" : ""));
  runs_.back().delivered = block;
  fs::remove(file);  // exit 0: the host kills the message
}

void StationTurn::AfterRun(const ProcessResult& result, StationRun& run) {
  NoteDiagnostics(result, run);
  if (result.status == kSimulatedRestartStatus) Restart(run);
  if (fs::exists(directory_ / "MAIL.lck")) {
    run.problems.push_back(station_ + ": HOLVA left the import lock behind after " +
                           run.entry.call);
  }
  if (up_) TakeInImport(run);
}

// HOLVA writes to standard error only when something failed (a fatal stop's
// reason, or a sanitizer's report in a test build), and a run is killed only
// when something went badly wrong: the drill passes either on (the first
// few kilobytes of what the run wrote), so that a failed run explains
// itself instead of showing only its exit status.
void StationTurn::NoteDiagnostics(const ProcessResult& result, StationRun& run) const {
  constexpr std::size_t kShownBytes = 4000;
  if (result.signal == 0 && result.errors.empty()) return;
  std::string problem = station_ + ": " + run.entry.call + ": HOLVA";
  if (result.signal != 0) problem += " was killed by signal " + std::to_string(result.signal);
  if (!result.errors.empty()) {
    std::string errors = result.errors.substr(0, kShownBytes);
    if (errors.back() == '\n') errors.pop_back();
    problem += (result.signal != 0 ? " and wrote" : " wrote") +
               std::string(" to standard error (exit ") + std::to_string(result.status) + "):\n" +
               errors;
  }
  run.problems.push_back(problem);
}

void StationTurn::Restart(StationRun& run) {
  seconds_ += kSecondsBeforeRestart + timing_.restartSeconds;
  const std::string directory = ActiveMessageDirectory(directory_);
  up_ = !directory.empty();
  run.entry.note =
      directory.empty() ? "restart: DOWN, INIT.SRV is missing" : "restart: host up on " + directory;
  if (directory.empty()) run.problems.push_back(station_ + " is down: INIT.SRV is missing");
}

// The host reads the import file under the name its configuration gives,
// as HOLVA's configuration gives it too. HOLVA's own messages are taken in
// now and dated when the host's period takes them; the users' mail waits
// in the file for the period after the step, where a hold can still set it
// aside.
void StationTurn::TakeInImport(StationRun& run) {
  const fs::path import = directory_ / "MAIL.IN";
  std::error_code absent;
  if (!fs::exists(import, absent)) return;
  std::string notYet;
  for (MailBlock& block : ParseImportFile(ReadBytes(import))) {
    if (IsOrdinary(block))
      notYet += BlockText(block);
    else
      run.taken.push_back(std::move(block));
  }
  if (notYet.empty())
    fs::remove(import);
  else
    WriteBytes(import, notYet);
}

// The users' messages in the file that HOLVA's hold set aside.
int StationTurn::HeldOrdinary() const {
  const fs::path held = directory_ / "MAIL.$$$";
  std::error_code absent;
  return fs::exists(held, absent) ? CountOrdinary(ReadBytes(held)) : 0;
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
  std::error_code ignored;
  fs::remove_all(mailroom_, ignored);
}

void HostNetwork::UseSecrets(const NetworkSecrets& secrets, int codeIndex) {
  secrets_ = secrets;
  codeIndex_ = codeIndex;
}

void HostNetwork::LayOut() {
  const NetworkSecrets foreign = GenerateSecrets(seed_ ^ 0x5eedf00dULL);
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
  if (!(first && first->Lists(b)) && !(second && second->Lists(a)))
    throw std::runtime_error("--without: no link " + a + "-" + b);
  cut_.push_back({a, b});
  timeline_.push_back(HostEvent(a, "link to " + b + " cut (--without)"));
}

bool HostNetwork::IsOut(const std::string& station) const {
  return std::find(out_.begin(), out_.end(), station) != out_.end() &&
         std::find(back_.begin(), back_.end(), station) == back_.end();
}

void HostNetwork::BringBack(const std::string& station) {
  if (!IsOut(station)) throw std::runtime_error("--without: " + station + " is not out");
  back_.push_back(station);
  Host& host = hosts_.at(station);
  host.up = true;
  host.doneAt = seconds_;
  BringOnAir(station);
  timeline_.back().call = "back (--without)";
}

bool HostNetwork::IsCut(const std::string& a, const std::string& b) const {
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
    const std::uint64_t seeds = Mixed(seed_ * 1000003ULL + static_cast<std::uint64_t>(rounds_)) +
                                (static_cast<std::uint64_t>(i) << 20);
    const auto host = hosts_.find(plans[i].station);
    const long start = now || host == hosts_.end() ? seconds_ : host->second.doneAt;
    turns.emplace_back(*this, plans[i].station, seeds, start, IsUp(plans[i].station));
  }
  std::exception_ptr failure;
  try {
    ForEachInParallel(plans.size(), jobs_, [&](std::size_t i) { plans[i].work(turns[i]); });
  } catch (...) {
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
    host.doneAt = std::max(host.doneAt, turn.seconds());
    for (MailBlock& block : turn.waiting())
      waiting.push_back({turn.station(), std::move(block), false, last});
  }
  queue_.insert(queue_.begin(), waiting.begin(), waiting.end());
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
    block.number = ++hosts_[station].lastNumber;
    block.date = date;
    Route(station, block, Arrival(timing_, run.takenIn), run.entry);
  }
  timeline_.push_back(std::move(run.entry));
}

ProcessResult HostNetwork::Call(const std::string& station, const std::vector<std::string>& words,
                                const std::string& what) {
  ProcessResult result;
  RunRound({{station, [&](StationTurn& turn) { result = turn.Call(words, what); }}});
  return result;
}

// A notice lands in the sysop mailbox of the station it is routed to, one
// of the network's: the route is what HOLVA wrote, from the station's files.
void HostNetwork::RouteNotice(const std::string& station, const MailBlock& block,
                              TimelineEntry& entry) {
  const std::string& to = block.routing.empty() ? station : block.routing;
  if (hosts_.count(to) == 0) {
    problems_.push_back(station + " sent a notice to sysop " + block.addressee +
                        " to unknown route '" + to + "'");
    entry.problems.push_back(problems_.back());
    return;
  }
  std::ofstream mailbox(DirectoryOf(to) / kSysopMailbox, std::ios::binary | std::ios::app);
  mailbox << "From " << block.sender << " to " << block.addressee << ": " << block.title << "\n";
  for (const std::string& line : block.body) mailbox << "  " << line << "\n";
  entry.sent.push_back("notice to sysop " + block.addressee);
}

// A station's readiness report (holva-check --report --to) is ordinary
// mail for a user, the coordinator: the host at its route keeps it as a
// message file in that user's mailbox, as it hands one to a server.
bool HostNetwork::RouteReadinessReport(const std::string& station, const MailBlock& block,
                                       TimelineEntry& entry) {
  const bool report =
      std::any_of(block.body.begin(), block.body.end(),
                  [](const std::string& line) { return line.starts_with(kReportVersionPrefix); });
  const std::string& to = block.routing.empty() ? station : block.routing;
  if (!report || hosts_.count(to) == 0 || !IsCallsign(block.addressee) || !IsCallsign(block.sender))
    return false;
  const fs::path mailbox = DirectoryOf(to) / kReportMailbox / block.addressee;
  fs::create_directories(mailbox);
  WriteBytes(mailbox / (block.sender + "-" + std::to_string(block.number)),
             ReceivedMessageFile(block));
  entry.sent.push_back("readiness report to " + block.addressee + " at " + to);
  return true;
}

// A user's message goes on to the station it is for as soon as that
// station can take it; until then it waits at this host.
bool HostNetwork::CarryOrdinary(const std::string& station, const MailBlock& block) {
  if (!Reachable(block.routing) || IsCut(station, block.routing)) return false;
  std::ofstream mailbox(DirectoryOf(block.routing) / kOrdinaryMailbox,
                        std::ios::binary | std::ios::app);
  mailbox << "From " << block.sender << " to " << block.addressee << ": " << block.title << "\n";
  if (!ordinaryCarried_.insert(OrdinaryNumber(block)).second) ++ordinaryDuplicated_;
  return true;
}

void HostNetwork::RouteOrdinary(const std::string& station, const MailBlock& block,
                                TimelineEntry& entry) {
  if (CarryOrdinary(station, block))
    ++entry.ordinaryCarried;
  else
    ordinaryWaiting_.push_back({station, block});
}

void HostNetwork::Route(const std::string& station, const MailBlock& block, long arrival,
                        TimelineEntry& entry) {
  if (IsOrdinary(block)) {
    RouteOrdinary(station, block, entry);
    return;
  }
  ++messages_;
  if (block.addressee != "HOLVA") {
    if (!RouteReadinessReport(station, block, entry)) RouteNotice(station, block, entry);
    return;
  }
  if (hosts_.count(block.routing) == 0) {
    problems_.push_back(station + " sent a " + MessageTypeName(MessageType(block)) +
                        " to unknown route '" + block.routing + "'");
    NoteSent(block, "unknown route", entry);
    entry.problems.push_back(problems_.back());
    return;
  }
  if (IsCut(station, block.routing)) {
    NoteSent(block, "link cut", entry);
    return;
  }
  queue_.push_back({block.routing, block, false, arrival});
  NoteSent(block, "", entry);
}

void HostNetwork::DeliverUntilQuiet() {
  const long limit = 200L * static_cast<long>(network_.stations.size() + 1);
  long deliveries = 0;
  for (std::vector<TurnPlan> round = NextDeliveryRound(deliveries); !round.empty();
       round = NextDeliveryRound(deliveries)) {
    if (deliveries > limit) {
      problems_.push_back("the mail does not settle: more than " + std::to_string(limit) +
                          " deliveries");
      queue_.clear();
      return;
    }
    RunRound(round, false);
  }
}

// Every message waiting for a station that can take it leaves the queue;
// each such station gets a turn for its messages, in the order they came.
std::vector<HostNetwork::TurnPlan> HostNetwork::NextDeliveryRound(long& deliveries) {
  // What was held back comes after the mail that arrived meanwhile.
  queue_.insert(queue_.end(), late_.begin(), late_.end());
  late_.clear();
  std::vector<std::string> stations;
  std::unordered_map<std::string, std::vector<Delivery>> mail;
  std::deque<Delivery> held;
  for (Delivery& delivery : queue_) {
    if (!Reachable(delivery.station)) {
      held.push_back(std::move(delivery));
      continue;
    }
    if (HoldsBack(delivery)) {
      late_.push_back(std::move(delivery));
      continue;
    }
    std::vector<Delivery>& deliveriesThere = mail[delivery.station];
    if (deliveriesThere.empty()) stations.push_back(delivery.station);
    deliveriesThere.push_back(std::move(delivery));
    ++deliveries;
  }
  queue_ = std::move(held);
  std::vector<TurnPlan> round;
  for (const std::string& station : stations) {
    round.push_back({station, [those = std::move(mail[station])](StationTurn& turn) {
                       for (const Delivery& delivery : those)
                         turn.Deliver(delivery.block, delivery.late, delivery.arrival);
                     }});
  }
  if (round.empty() && !late_.empty()) return NextDeliveryRound(deliveries);
  return round;
}

// A message is held back at most once, and only when the seeded draw,
// which depends on nothing but the seed and the order of the mail, says so.
bool HostNetwork::HoldsBack(Delivery& delivery) {
  if (!reorder_ || delivery.late) return false;
  if ((Mixed(seed_ * 7919ULL + static_cast<std::uint64_t>(++draws_)) & 1) == 0) return false;
  delivery.late = true;
  return true;
}

void HostNetwork::DeliverAgain(const MailBlock& block) {
  RunRound({{block.routing, [&](StationTurn& turn) { turn.Deliver(block); }}});
  DeliverUntilQuiet();
}

void HostNetwork::TakeInImportFile(const std::string& station) {
  const fs::path import = DirectoryOf(station) / "MAIL.IN";
  std::error_code absent;
  if (!fs::exists(import, absent)) return;
  TimelineEntry entry = HostEvent(station, "import file taken in");
  for (MailBlock& block : ParseImportFile(ReadBytes(import))) {
    block.number = ++hosts_.at(station).lastNumber;
    block.date = RoutingDate(seconds_);
    Route(station, block, Arrival(timing_, seconds_), entry);
  }
  fs::remove(import);
  timeline_.push_back(std::move(entry));
}

void HostNetwork::TakeOffAir(const std::string& station) {
  hosts_.at(station).onAir = false;
  timeline_.push_back(HostEvent(station, "taken off the air"));
}

// What waited for the station is forwarded to it as its neighbours' hosts
// next forward.
void HostNetwork::BringOnAir(const std::string& station) {
  hosts_.at(station).onAir = true;
  for (Delivery& delivery : queue_) {
    if (delivery.station == station)
      delivery.arrival = std::max(delivery.arrival, Arrival(timing_, seconds_));
  }
  timeline_.push_back(
      HostEvent(station, "back on the air", std::to_string(Waiting(station)) + " messages waited"));
}

// Each station's users write to its neighbours in turn; a neighbour that
// the network lacks gets none.
void HostNetwork::OrdinaryMailArrives() {
  if (ordinaryPerStation_ == 0) return;
  for (const StationDescription& station : network_.stations) {
    std::vector<const StationDescription*> neighbours;
    for (const std::string& neighbour : station.neighbours) {
      const auto host = hosts_.find(neighbour);
      if (host != hosts_.end()) neighbours.push_back(host->second.description);
    }
    if (!Reachable(station.callsign) || neighbours.empty()) continue;
    std::string mail;
    for (int i = 0; i < ordinaryPerStation_; ++i) {
      const StationDescription& to = *neighbours[static_cast<std::size_t>(i) % neighbours.size()];
      mail += OrdinaryMessage(station.callsign, to.callsign, to.sysop, ++ordinaryWritten_);
    }
    std::ofstream(DirectoryOf(station.callsign) / "MAIL.IN", std::ios::binary | std::ios::app)
        << mail;
    ordinaryWrittenAt_[station.callsign] += ordinaryPerStation_;
  }
}

void HostNetwork::TakeInWaitingMail() {
  if (ordinaryPerStation_ == 0) return;
  seconds_ = NextPeriod(timing_, seconds_);
  for (const StationDescription& station : network_.stations) {
    if (IsUp(station.callsign)) TakeInImportFile(station.callsign);
  }
  std::vector<std::pair<std::string, MailBlock>> still;
  for (auto& [sender, block] : ordinaryWaiting_) {
    if (!CarryOrdinary(sender, block)) {
      still.push_back({sender, std::move(block)});
      continue;
    }
    if (timeline_.empty() || timeline_.back().call != "forwarded what waited" ||
        timeline_.back().station != sender)
      timeline_.push_back(HostEvent(sender, "forwarded what waited"));
    ++timeline_.back().ordinaryCarried;
  }
  ordinaryWaiting_ = std::move(still);
}

HostNetwork::OrdinaryCount HostNetwork::ordinaryCount() const {
  return {ordinaryWritten_, static_cast<long>(ordinaryCarried_.size()), ordinaryDuplicated_,
          static_cast<long>(ordinaryWaiting_.size())};
}

long HostNetwork::OrdinaryWrittenAt(const std::string& station) const {
  const auto written = ordinaryWrittenAt_.find(station);
  return written == ordinaryWrittenAt_.end() ? 0 : written->second;
}

}  // namespace holva::drill
