/*
 * Simulates the hosts of all stations one HOLVA run at a time, on a clock that moves only with
 * runs and restarts. LayOut or AddStation must come first, since Call refuses a station that has
 * no entry in hosts_. After each run AfterRun handles a restart and the import file, whose blocks
 * Route writes to a sysop mailbox or puts in queue_. DeliverUntilQuiet hands queued blocks to
 * Deliver, which makes another Call and so may fill the queue again. A missing INIT.SRV, a lock
 * left behind and an unknown route are noted in problems_ and do not stop the drill.
 */
#include "drill/host_network.h"
#include "platform/sim_control.h"

#include "drill/files.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

constexpr int kSimulatedRestartStatus = platform::sim::kRestartStatus;
constexpr long kSecondsPerRun = 10;
constexpr long kSecondsPerRestart = 60;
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

}  // namespace

std::string ActiveMessageDirectory(const fs::path& stationDirectory) {
  const fs::path initSrv = FindIgnoringCase(stationDirectory / "host", "INIT.SRV");
  if (initSrv.empty()) return "";
  std::istringstream lines(ReadBytes(initSrv));
  int counted = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') continue;
    // Blank lines count and lines starting with # do not: with one # line at the top, the sixth
    // line of the file is returned. Fewer than five counted lines give an empty string.
    if (++counted == 5) return line;
  }
  return "";
}

HostNetwork::HostNetwork(NetworkSpec network, fs::path workDirectory, std::string holva,
                         std::uint64_t seed)
    : network_(std::move(network)),
      work_(std::move(workDirectory)),
      holva_(std::move(holva)),
      seed_(seed),
      secrets_(GenerateSecrets(seed)) {}

// Affects only directories laid out afterwards, so it belongs before LayOut.
void HostNetwork::UseSecrets(const NetworkSecrets& secrets, int codeIndex) {
  secrets_ = secrets;
  codeIndex_ = codeIndex;
}

void HostNetwork::LayOut() {
  // The XOR with a nonzero constant gives a seed that is sure to differ from seed_, which the
  // constructor used for secrets_.
  const NetworkSecrets foreign = GenerateSecrets(seed_ ^ 0x5eedf00dULL);
  for (const StationSpec& station : network_.stations) {
    LayOutStation(DirectoryOf(station.callsign), station, secrets_, foreign, codeIndex_);
    hosts_[station.callsign] = Host{};
  }
}

void HostNetwork::AddStation(const StationSpec& station) {
  network_.stations.push_back(station);
  LayOutStation(DirectoryOf(station.callsign), station, secrets_, secrets_, codeIndex_);
  hosts_[station.callsign] = Host{};
}

fs::path HostNetwork::DirectoryOf(const std::string& station) const { return work_ / station; }

bool HostNetwork::IsUp(const std::string& station) const {
  const auto host = hosts_.find(station);
  return host != hosts_.end() && host->second.up;
}

bool HostNetwork::Reachable(const std::string& station) const {
  const auto host = hosts_.find(station);
  return host != hosts_.end() && host->second.up && host->second.onAir;
}

int HostNetwork::Waiting(const std::string& station) const {
  return static_cast<int>(std::count_if(queue_.begin(), queue_.end(),
                                        [&](const Delivery& d) { return d.station == station; }));
}

std::string HostNetwork::Clock() const {
  const std::time_t now = kDrillStart + seconds_;
  std::tm broken;
  gmtime_r(&now, &broken);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return text;
}

ProcessResult HostNetwork::Call(const std::string& station, const std::vector<std::string>& words,
                                const std::string& what) {
  if (!IsUp(station)) throw std::runtime_error(station + " is down: its host cannot start");
  // The count and the clock move before the run, so the first run sees 10:00:10. Adding calls_
  // gives each run a seed of its own: with seed_ 2, the third run gets 2000006 + 3 = 2000009.
  ++calls_;
  seconds_ += kSecondsPerRun;
  const ProcessResult result =
      RunProcess(holva_, words, DirectoryOf(station).string(),
                 {{"HOLVA_SIM_CLOCK", Clock()},
                  {"HOLVA_SIM_SEED", std::to_string(seed_ * 1000003ULL + calls_)}});
  TimelineEntry entry{Clock().substr(11), station, what, result.status, {}, ""};
  // Fills in the entry's note and sent list, so it has to come before the entry is stored.
  AfterRun(station, result, entry);
  timeline_.push_back(entry);
  return result;
}

void HostNetwork::AfterRun(const std::string& station, const ProcessResult& result,
                           TimelineEntry& entry) {
  // The restart comes first because it can take the station down, and then the import file stays
  // where it is.
  if (result.status == kSimulatedRestartStatus) Restart(station, entry);
  if (fs::exists(DirectoryOf(station) / "MAIL.lck")) {
    problems_.push_back(station + ": HOLVA left the import lock behind after " + entry.call);
  }
  if (IsUp(station)) TakeInImport(station, entry);
}

void HostNetwork::Restart(const std::string& station, TimelineEntry& entry) {
  seconds_ += kSecondsPerRestart;
  const std::string directory = ActiveMessageDirectory(DirectoryOf(station));
  // Call refuses a station that is down, so only laying it out afresh makes it run again.
  hosts_[station].up = !directory.empty();
  entry.note =
      directory.empty() ? "restart: DOWN, INIT.SRV is missing" : "restart: host up on " + directory;
  if (directory.empty()) problems_.push_back(station + " is down: INIT.SRV is missing");
}

void HostNetwork::TakeInImport(const std::string& station, TimelineEntry& entry) {
  const fs::path import = FindIgnoringCase(DirectoryOf(station), "MAIL.IN");
  if (import.empty()) return;
  // Parsed before the file goes, and removed before routing, so the next run does not find blocks
  // that were already taken in.
  const std::vector<Block> blocks = ParseImportFile(ReadBytes(import));
  fs::remove(import);
  for (const Block& block : blocks) Route(station, block, entry);
}

void HostNetwork::Route(const std::string& station, const Block& block, TimelineEntry& entry) {
  ++messages_;
  if (block.addressee != "HOLVA") {
    // An empty routing means the station's own sysop. Appending keeps the notices of earlier runs.
    std::ofstream mailbox(
        DirectoryOf(block.routing.empty() ? station : block.routing) / kSysopMailbox,
        std::ios::binary | std::ios::app);
    mailbox << "From " << block.sender << " to " << block.addressee << ": " << block.title << "\n";
    for (const std::string& line : block.body) mailbox << "  " << line << "\n";
    entry.sent.push_back("notice to sysop " + block.addressee);
    return;
  }
  if (!network_.Find(block.routing)) {
    problems_.push_back(station + " sent a " + MessageTypeName(MessageType(block)) +
                        " to unknown route '" + block.routing + "'");
    entry.sent.push_back(std::string(1, MessageType(block)) + " to " + block.routing +
                         " (UNKNOWN ROUTE)");
    return;
  }
  queue_.push_back({block.routing, block});
  entry.sent.push_back(std::string(1, MessageType(block)) + " to " + block.routing);
}

void HostNetwork::DeliverUntilQuiet() {
  // Each delivery may cause new mail, so stations that keep answering each other would never
  // finish. For four stations the limit is 200 * 5 = 1000; beyond it the whole queue is dropped,
  // mail for unreachable stations too.
  const long limit = 200L * static_cast<long>(network_.stations.size() + 1);
  for (long delivered = 0; DeliverNext(); ++delivered) {
    if (delivered > limit) {
      problems_.push_back("the mail does not settle: more than " + std::to_string(limit) +
                          " deliveries");
      queue_.clear();
      return;
    }
  }
}

bool HostNetwork::DeliverNext() {
  // The oldest block whose station is reachable goes next; blocks for the others keep their place
  // in the queue.
  const auto next = std::find_if(queue_.begin(), queue_.end(),
                                 [&](const Delivery& d) { return Reachable(d.station); });
  if (next == queue_.end()) return false;
  // Copied because erase destroys the element, and Deliver can append to queue_.
  const Delivery delivery = *next;
  queue_.erase(next);
  Deliver(delivery);
  return true;
}

void HostNetwork::DeliverAgain(const Block& block) {
  // Goes past the queue and the Reachable test; whatever mail it causes is then carried as usual.
  Deliver({block.routing, block});
  DeliverUntilQuiet();
}

void HostNetwork::Deliver(const Delivery& delivery) {
  delivered_.push_back(delivery.block);
  // calls_ + 1 is the number Call gives the coming run: after 7 runs the file is received-8.msg,
  // so no two runs share a name.
  const fs::path file =
      DirectoryOf(delivery.station) / ("received-" + std::to_string(calls_ + 1) + ".msg");
  std::ofstream(file, std::ios::binary) << ReceivedMessageFile(delivery.block);
  const std::string what =
      "server: " + MessageTypeName(MessageType(delivery.block)) + " from " + delivery.block.sender;
  Call(delivery.station, {file.string()}, what);
  fs::remove(file);  // exit 0: the host kills the message
}

void HostNetwork::TakeOffAir(const std::string& station) {
  // Stops queued deliveries only: Call looks at up, not at onAir. An unknown station makes at()
  // throw.
  hosts_.at(station).onAir = false;
  timeline_.push_back({Clock().substr(11), station, "taken off the air", 0, {}, ""});
}

void HostNetwork::BringOnAir(const std::string& station) {
  hosts_.at(station).onAir = true;
  timeline_.push_back({Clock().substr(11),
                       station,
                       "back on the air",
                       0,
                       {},
                       std::to_string(Waiting(station)) + " messages waited"});
}

}  // namespace holva::drill
