// The host BBS stand-in for a whole network on one machine. Each station's
// host calls HOLVA in the station's directory, relays its output, takes in
// its import file after every run (the real host does so every minute), and
// carries each message block to the routing station: a block for HOLVA
// becomes a received-message file and a server call there, a block for the
// sysop lands in that station's sysop mailbox, a readiness report for the
// coordinator in the coordinator's mailbox there (kReportMailbox). When HOLVA restarts the
// machine, the host comes up again under whatever INIT.SRV then holds.
//
// The drill goes in rounds. In a round each station that has something to
// do (mail waiting, an operator at the keyboard) takes one turn: its calls,
// one after another. The turns of different stations touch different
// directories, so they run at once, on up to `jobs` cores; the round's
// outcome (the timeline, the mail sent and its order) is taken in
// afterwards in a fixed order, so it does not depend on the number of cores.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "drill/network/host_timing.h"
#include "drill/network/mail.h"
#include "drill/network/network.h"
#include "drill/network/process.h"
#include "drill/network/station_layout.h"

namespace holva::drill {

// A message that a run's host took in and carried (or could not carry).
struct SentMessage {
  char type = '?';   // the message type's letter
  std::string to;    // the station it was routed to
  std::string fate;  // empty when carried; else why not (a cut link, an unknown route)
};

struct TimelineEntry {
  std::string time;
  std::string station;
  std::string call;
  int status = 0;
  std::vector<std::string> sent;
  std::string note;
  std::vector<SentMessage> messages;  // the messages of `sent`, for HOLVA
  std::vector<std::string> problems;  // what went wrong in this run
  // Ordinary mail: taken in and carried on to the station it was for, set
  // aside by HOLVA's hold (MAIL.$$$), given back by its release.
  int ordinaryCarried = 0, ordinaryHeld = 0, ordinaryReleased = 0;
};

// What one run of HOLVA at a station left for the host network.
struct StationRun {
  long seconds = 0;  // on the drill's clock, when it ran
  long takenIn = 0;  // when the host took in what it wrote
  TimelineEntry entry;
  std::vector<MailBlock> taken;        // the blocks taken in from its import file
  std::optional<MailBlock> delivered;  // the message that it was the server call for
  std::vector<std::string> problems;
};

class HostNetwork;

// One station's turn in a round: its calls, one after another, on whichever
// thread the round gives it. It reads the network's plan and touches only
// its own station's directory.
class StationTurn {
 public:
  // The turn's first run starts at `start` at the earliest.
  StationTurn(const HostNetwork& network, const std::string& station, std::uint64_t seeds,
              long start, bool up);

  // One run of HOLVA, as the station's host starts it; what follows the
  // run (a restart, taking in the import file) is done too.
  ProcessResult Call(const std::vector<std::string>& words, const std::string& what);
  // A received message handed to HOLVA's server as it arrives, unless the
  // host is down; then the message waits. A late one was overtaken by
  // later mail.
  void Deliver(const MailBlock& block, bool late = false, long arrival = 0);

  const std::string& station() const { return station_; }
  const std::string& sysop() const { return sysop_; }
  const std::filesystem::path& directory() const { return directory_; }
  bool up() const { return up_; }
  // When the turn's last run (and its restart) ended.
  long seconds() const { return seconds_; }
  std::vector<StationRun>& runs() { return runs_; }
  std::vector<MailBlock>& waiting() { return waiting_; }

 private:
  void AfterRun(const ProcessResult& result, StationRun& run);
  void NoteDiagnostics(const ProcessResult& result, StationRun& run) const;
  void Restart(StationRun& run);
  void TakeInImport(StationRun& run);
  int HeldOrdinary() const;

  const std::string& holva_;
  const HostTiming& timing_;
  std::string station_;
  std::string sysop_;
  std::filesystem::path directory_;
  std::filesystem::path mailroom_;
  std::uint64_t seeds_;
  bool up_;
  long seconds_;
  int calls_ = 0;
  std::vector<StationRun> runs_;
  std::vector<MailBlock> waiting_;
};

class HostNetwork {
 public:
  HostNetwork(NetworkDescription network, std::filesystem::path workDirectory, std::string holva,
              std::uint64_t seed);
  ~HostNetwork();
  HostNetwork(const HostNetwork&) = delete;
  HostNetwork& operator=(const HostNetwork&) = delete;

  // How many turns run at once (default: one per core).
  void SetJobs(int jobs) { jobs_ = jobs; }
  // Links that reorder mail, as real hosts now and then do: a message
  // that the drill's seeded draw picks (one in two) is held back a round
  // and handed over after the mail that came over its link meanwhile.
  void SetReorder(bool reorder) { reorder_ = reorder; }
  // How long the hosts take: their forward period, a sysop's FW, a restart.
  void SetTiming(const HostTiming& timing) { timing_ = timing; }
  const HostTiming& timing() const { return timing_; }
  int jobs() const { return jobs_; }
  // Lays out every station's directory.
  void LayOut();

  struct TurnPlan {
    std::string station;
    std::function<void(StationTurn&)> work;
  };
  // One round: each plan (one per station) takes its turn, then what the
  // turns did is taken in, in the order of their calls' times and, within
  // a time, the plans' order. A turn that failed is thrown after that. The
  // turns begin now (an operator at the keyboard), or, for mail, as soon
  // as each station's host is done with what it did before.
  void RunRound(const std::vector<TurnPlan>& plans, bool now = true);
  // A round of one call.
  ProcessResult Call(const std::string& station, const std::vector<std::string>& words,
                     const std::string& what);
  // Carries mail, round by round, until no station that is up has any
  // waiting.
  void DeliverUntilQuiet();
  // Hands a message that was delivered before to its station once more, as
  // a second copy arriving by another way would.
  void DeliverAgain(const MailBlock& block);
  // Every block carried to a station for HOLVA so far, in order.
  const std::vector<MailBlock>& delivered() const { return delivered_; }
  // The station's host takes in its import file now, as it does every
  // minute, though no run of HOLVA wrote it (holva-check --report --to).
  void TakeInImportFile(const std::string& station);
  void TakeOffAir(const std::string& station);
  void BringOnAir(const std::string& station);

  // What an outage does: a station out for the whole drill (its host never
  // runs, mail for it waits) and links that carry nothing. Both throw
  // std::runtime_error for a station or link the network lacks.
  void TakeOut(const std::string& station);
  // A station taken out comes back: its host starts, and its neighbours'
  // hosts forward what waited for it.
  void BringBack(const std::string& station);
  void CutLink(const std::string& a, const std::string& b);
  const std::vector<std::string>& out() const { return out_; }
  bool IsOut(const std::string& station) const;
  const std::vector<std::pair<std::string, std::string>>& cutLinks() const { return cut_; }

  bool IsUp(const std::string& station) const;
  // Its host is up and its radio link there: mail reaches it.
  bool IsOnAir(const std::string& station) const { return Reachable(station); }
  // The station's directory in the work directory; throws
  // std::runtime_error for a name that is no callsign.
  std::filesystem::path DirectoryOf(const std::string& station) const;
  const std::string& holva() const { return holva_; }
  // Where the hosts write the received-message files that they hand to
  // HOLVA's server (which erases each): in memory when the machine has a
  // RAM file system, since a file made and erased for every message costs a
  // disk file system more than the rest of the drill.
  const std::filesystem::path& mailroom() const { return mailroom_; }
  const NetworkDescription& network() const { return network_; }
  NetworkDescription& network() { return network_; }
  const NetworkSecrets& secrets() const { return secrets_; }
  // The network's password file is a real station's, at its code index.
  void UseSecrets(const NetworkSecrets& secrets, int codeIndex);
  const std::vector<TimelineEntry>& timeline() const { return timeline_; }
  const std::vector<std::string>& problems() const { return problems_; }
  int Waiting(const std::string& station) const;
  long runs() const { return runs_; }
  long messages() const { return messages_; }
  void AddStation(const StationDescription& station);

  // Ordinary mail: as each operator's step begins, `perStation` users'
  // messages come into the import file of every station that is on the
  // air, for its neighbours in turn (0, the default: none). They come just
  // after the hosts' period, and a step's traffic (an alarm stage takes
  // well under a minute on real hosts) is over by the next: the hosts take
  // them in once the step is done, unless a switch into rescue mode set
  // them aside first.
  void SetOrdinaryMail(int perStation) { ordinaryPerStation_ = perStation; }
  int ordinaryMail() const { return ordinaryPerStation_; }
  void OrdinaryMailArrives();
  // The hosts take in, at their period, what waits in their import files,
  // and forward the ordinary mail that waited for its station.
  void TakeInWaitingMail();
  struct OrdinaryCount {
    long written = 0;     // into the import files
    long carried = 0;     // reached the station it was for (each message once)
    long duplicated = 0;  // reached it again
    long waiting = 0;     // waits at its sender's host: the station is off the air, or the link cut
  };
  OrdinaryCount ordinaryCount() const;
  // What came into each station's import file.
  long OrdinaryWrittenAt(const std::string& station) const;

 private:
  struct Host {
    bool up = true;         // the host is running (INIT.SRV was there)
    bool onAir = true;      // the radio link is there
    long lastNumber = 100;  // the host's last message number
    long doneAt = 0;        // when its last run (and restart) ended
    const StationDescription* description = nullptr;
  };
  struct Delivery {
    std::string station;
    MailBlock block;
    bool late = false;  // held back, and overtaken by later mail
    long arrival = 0;   // when the sender's host hands it over
  };
  friend class StationTurn;

  void TakeIn(std::vector<StationTurn>& turns);
  void TakeInRun(const std::string& station, StationRun& run);
  void Route(const std::string& station, const MailBlock& block, long arrival,
             TimelineEntry& entry);
  void RouteNotice(const std::string& station, const MailBlock& block, TimelineEntry& entry);
  void RouteOrdinary(const std::string& station, const MailBlock& block, TimelineEntry& entry);
  bool CarryOrdinary(const std::string& station, const MailBlock& block);
  bool RouteReadinessReport(const std::string& station, const MailBlock& block,
                            TimelineEntry& entry);
  std::vector<TurnPlan> NextDeliveryRound(long& deliveries);
  bool HoldsBack(Delivery& delivery);
  std::string Clock() const;
  TimelineEntry HostEvent(const std::string& station, const std::string& what,
                          const std::string& note = "") const;
  bool Reachable(const std::string& station) const;
  bool IsCut(const std::string& a, const std::string& b) const;
  const StationDescription& DescriptionOf(const std::string& station) const;
  void IndexStations();

  NetworkDescription network_;
  std::filesystem::path work_;
  std::filesystem::path mailroom_;
  std::string holva_;
  std::uint64_t seed_;
  int jobs_;
  bool reorder_ = false;
  HostTiming timing_;
  long draws_ = 0;
  std::deque<Delivery> late_;  // held back until the next round's mail is in
  NetworkSecrets secrets_;
  int codeIndex_ = 1;
  std::unordered_map<std::string, Host> hosts_;
  std::vector<std::string> out_;
  std::vector<std::string> back_;  // of those out, the ones back
  std::vector<std::pair<std::string, std::string>> cut_;
  std::deque<Delivery> queue_;
  std::vector<TimelineEntry> timeline_;
  std::vector<MailBlock> delivered_;
  std::vector<std::string> problems_;
  long rounds_ = 0;
  long runs_ = 0;
  long messages_ = 0;
  long seconds_ = 0;
  int ordinaryPerStation_ = 0;
  long ordinaryWritten_ = 0;
  std::map<std::string, long> ordinaryWrittenAt_;
  std::set<long> ordinaryCarried_;
  long ordinaryDuplicated_ = 0;
  std::vector<std::pair<std::string, MailBlock>> ordinaryWaiting_;  // sender, message
};

// The simulated clock's text, `seconds` after the drill's start.
std::string DrillClock(long seconds);
// The same as a routing line gives it, "yymmdd/hhmm".
std::string RoutingDate(long seconds);

// The message directory that a station's INIT.SRV names (its fifth counted
// line), or nothing when INIT.SRV is missing.
std::string ActiveMessageDirectory(const std::filesystem::path& stationDirectory);

}  // namespace holva::drill
