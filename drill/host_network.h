// The host BBS stand-in for a whole network on one machine. Each station's
// host calls HOLVA in the station's directory, relays its output, takes in
// its import file after every run (the real host does so every minute), and
// carries each message block to the routing station: a block for HOLVA
// becomes a received-message file and a server call there, a block for the
// sysop lands in that station's sysop mailbox. When HOLVA restarts the
// machine, the host comes up again under whatever INIT.SRV then holds.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "drill/mail.h"
#include "drill/network.h"
#include "drill/process.h"
#include "drill/station_layout.h"

namespace holva::drill {

struct TimelineEntry {
  std::string time;
  std::string station;
  std::string call;
  int status = 0;
  std::vector<std::string> sent;
  std::string note;
};

class HostNetwork {
 public:
  HostNetwork(NetworkSpec network, std::filesystem::path workDirectory, std::string holva,
              std::uint64_t seed);

  // Lays out every station's directory.
  void LayOut();
  // One run of HOLVA at a station, as its host starts it; what follows the
  // run (restart, taking in the import file) is done too.
  ProcessResult Call(const std::string& station, const std::vector<std::string>& words,
                     const std::string& what);
  // Carries mail until no station that is up has any waiting.
  void DeliverUntilQuiet();
  // Hands a message that was delivered before to its station once more, as
  // a second copy arriving by another way would.
  void DeliverAgain(const Block& block);
  // Every block carried to a station for HOLVA so far, in order.
  const std::vector<Block>& delivered() const { return delivered_; }
  void TakeOffAir(const std::string& station);
  void BringOnAir(const std::string& station);

  bool IsUp(const std::string& station) const;
  std::filesystem::path DirectoryOf(const std::string& station) const;
  const NetworkSpec& network() const { return network_; }
  NetworkSpec& network() { return network_; }
  const NetworkSecrets& secrets() const { return secrets_; }
  // The network's password file is a real station's, at its code index.
  void UseSecrets(const NetworkSecrets& secrets, int codeIndex);
  const std::vector<TimelineEntry>& timeline() const { return timeline_; }
  const std::vector<std::string>& problems() const { return problems_; }
  int Waiting(const std::string& station) const;
  long runs() const { return calls_; }
  long messages() const { return messages_; }
  void AddStation(const StationSpec& station);

 private:
  struct Host {
    bool up = true;     // the host is running (INIT.SRV was there)
    bool onAir = true;  // the radio link is there
  };
  struct Delivery {
    std::string station;
    Block block;
  };

  void AfterRun(const std::string& station, const ProcessResult& result, TimelineEntry& entry);
  void Restart(const std::string& station, TimelineEntry& entry);
  void TakeInImport(const std::string& station, TimelineEntry& entry);
  void Route(const std::string& station, const Block& block, TimelineEntry& entry);
  bool DeliverNext();
  void Deliver(const Delivery& delivery);
  std::string Clock() const;
  bool Reachable(const std::string& station) const;

  NetworkSpec network_;
  std::filesystem::path work_;
  std::string holva_;
  std::uint64_t seed_;
  NetworkSecrets secrets_;
  int codeIndex_ = 1;
  std::map<std::string, Host> hosts_;
  std::deque<Delivery> queue_;
  std::vector<TimelineEntry> timeline_;
  std::vector<Block> delivered_;
  std::vector<std::string> problems_;
  long calls_ = 0;
  long messages_ = 0;
  long seconds_ = 0;
};

// The message directory that a station's INIT.SRV names (its fifth counted
// line), or nothing when INIT.SRV is missing.
std::string ActiveMessageDirectory(const std::filesystem::path& stationDirectory);

}  // namespace holva::drill
