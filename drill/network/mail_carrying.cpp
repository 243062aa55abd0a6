// The hosts carrying mail: each message a run's host took in goes to its
// route (HOLVA's to a server call there, a notice to the sysop's mailbox, a
// readiness report to its user's, a user's message on to its station or to
// wait for it), and the mail that waits is handed over round by round
// until none is left.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <unordered_map>

#include "core/callsign.h"
#include "drill/network/files.h"
#include "drill/network/host_network.h"
#include "drill/network/mixed_seed.h"
#include "drill/network/ordinary_mail.h"

namespace holva::drill {

namespace fs = std::filesystem;

namespace {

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
  if ((MixedSeed(seed_ * 7919ULL + static_cast<std::uint64_t>(++draws_)) & 1) == 0) return false;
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
