/*
 * Runs a group of host BBSes on loopback as one linked network, drives them as operators and a
 * sysop would, and reads back their state from the files they leave. SetUp has to succeed before
 * commands are given: it writes the password file, the wrapper that logs server calls and each
 * station's settings, which the rest relies on. Commands then go in over a BBS login, while Await
 * polls a caller's condition and pushes mail forwarding between looks. The queries keep no state
 * of their own but read a station's files afresh on each call, so a condition sees what is on disk
 * at that moment.
 */
#include "hosttest/rescue_network.h"

#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "drill/analysis/real_station.h"
#include "drill/exercise/operator.h"
#include "drill/network/mail.h"
#include "drill/network/process.h"

namespace holva::hosttest {

namespace fs = std::filesystem;

namespace {

const std::string kTools = HOLVA_TOOLS_DIR;

// A text of nothing but blanks comes out empty: find_last_not_of then gives npos, and npos + 1
// wraps to 0, so the erase starts at the beginning.
std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The characters of an entry's columns from..to, trailing blanks dropped.
std::string Columns(const std::string& entry, std::size_t from, std::size_t to) {
  // Columns count from 1 and both ends are included: 8 to 21 is substr(7, 14). A line too short to
  // reach the first column gives an empty text, where substr could throw; one that ends inside the
  // range gives what there is.
  return entry.size() < from ? "" : WithoutTrailingBlanks(entry.substr(from - 1, to - from + 1));
}

// The time of day, for the lines that tell what the test did when.
std::string ClockTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%H:%M:%S", &local);
  return text;
}

}  // namespace

RescueNetwork::RescueNetwork(const std::vector<std::string>& callsigns) : callsigns_(callsigns) {
  FbbHost::FreshTree tree;
  tree.telnetForwardPeriod = "00/01";  // every minute
  tree.sysopRightsForAll = true;       // the test's FW
  for (const std::string& callsign : callsigns_) {
    stations_[callsign].host = std::make_unique<FbbHost>(callsign, tree);
  }
}

RescueNetwork::~RescueNetwork() {
  for (auto& [callsign, station] : stations_) station.host->Stop();
}

// Throws std::out_of_range for a callsign that was not given to the constructor.
FbbHost& RescueNetwork::Host(const std::string& callsign) { return *stations_.at(callsign).host; }

// Leaves every host running on success. On failure it returns at once with the reason in problem,
// and the hosts stay as they were at that point; the destructor stops them.
bool RescueNetwork::SetUp(std::string& problem) {
  // The sysop's first start of each host, on its own configuration: it
  // makes its data files.
  for (auto& [callsign, station] : stations_) station.host->Start();
  for (auto& [callsign, station] : stations_) {
    const fs::path users = station.host->root() / "data-normal/inf.sys";
    if (!WaitFor([&] { return fs::exists(users); }, 30000)) {
      problem = callsign + ": the host made no data files";
      return false;
    }
  }
  // The hosts are down while the keys are made and holva-setup runs with --edit-host. They start
  // again only when the last station is set up, so none runs beside a neighbour that is still half
  // configured.
  for (auto& [callsign, station] : stations_) station.host->Stop();
  // One password file, kept under the first station's root, serves all stations: each holva-setup
  // gets this same path.
  const std::string passwords = (Host(callsigns_[0]).root() / "network.san").string();
  const drill::ProcessResult keygen = drill::RunProcess(kTools + "/holva-keygen", {passwords},
                                                        Host(callsigns_[0]).root().string(), {});
  if (keygen.status != 0) {
    problem = "holva-keygen: " + keygen.output + keygen.errors;
    return false;
  }
  for (const std::string& callsign : callsigns_) {
    if (!SetUpStation(callsign, passwords, problem)) return false;
  }
  for (auto& [callsign, station] : stations_) station.host->Start();
  return true;
}

bool RescueNetwork::SetUpStation(const std::string& callsign, const std::string& passwords,
                                 std::string& problem) {
  FbbHost& host = Host(callsign);
  const fs::path root = host.root();
  WriteCountingHolva(host);
  std::vector<std::string> words = {"--fbb-conf",  (root / "conf/fbb.conf").string(),
                                    "--station",   (root / "holva").string(),
                                    "--passwords", passwords,
                                    "--holva",     (root / "counting-holva").string(),
                                    "--edit-host"};
  // Each station is told of all the others, with the loopback port of each, so the links form a
  // full mesh: with three stations, two neighbours apiece.
  for (const std::string& other : callsigns_) {
    if (other == callsign) continue;
    words.push_back("--neighbour");
    words.push_back(other + "=127.0.0.1:" + std::to_string(Host(other).port()));
  }
  const drill::ProcessResult setup =
      drill::RunProcess(kTools + "/holva-setup", words, root.string(), {});
  // The check runs even when the setup failed, so that the problem text can show the outcome of
  // both.
  const drill::ProcessResult check =
      drill::RunProcess(kTools + "/holva-check", {(root / "holva").string()}, root.string(), {});
  if (setup.status != 0 || check.status != 0) {
    problem = callsign + ": holva-setup " + std::to_string(setup.status) + ": " + setup.output +
              setup.errors + "\nholva-check " + std::to_string(check.status) + ": " + check.output;
    return false;
  }
  host.WriteRestartScript();
  host.StartWith(root / "holva/host/INIT.SRV", "/dev/null");
  // Kept as the reference for OnNormalConfiguration, so it has to be read after holva-setup and
  // before any command switches the mode.
  stations_[callsign].normalSettings = host.Read(root / "holva/host/INIT.SRV");
  return true;
}

// Before the production program: a server call (its second word empty)
// notes the message's first routing line and its keyword, "R:... $:BID
// Securite D".
void RescueNetwork::WriteCountingHolva(const FbbHost& host) const {
  const fs::path wrapper = host.root() / "counting-holva";
  // The keyword is cut to ten characters, the length of "Securite D", and ends the line, where
  // ServerRunsFor looks for it. The time goes to a second file: in the first it would make two
  // runs for one message look like different lines, and ServerRuns could not count them together.
  // The exec hands over all arguments unchanged and lets the host see the program's own exit
  // status.
  std::ofstream(wrapper) << "#!/bin/sh\n"
                            "if [ -z \"$2\" ]; then\n"
                            "  r=$(grep -a -m1 '^R:' \"$1\" | tr -d '\\r')\n"
                            "  k=$(grep -a -m1 -E '^(Securite|QUM)' \"$1\" | cut -c1-10)\n"
                            "  echo \"$r $k\" >> '"
                         << (host.root() / "server-runs").string()
                         << "'\n  echo \"$(date +%T) $k\" >> '"
                         << (host.root() / "server-times").string() << "'\nfi\nexec '"
                         << HOLVA_HOSTTEST_PATH << "' \"$@\"\n";
  chmod(wrapper.c_str(), 0755);
}

// Lines count from 1 among what ConfigurationLines returns, not among the raw lines of the file. A
// number outside the range gives an empty text.
std::string RescueNetwork::PasswordEntry(const std::string& station, int line) const {
  const FbbHost& host = *stations_.at(station).host;
  const std::vector<std::string> entries =
      drill::ConfigurationLines(host.Read(host.HolvaFile("SALA.SAN")));
  return line >= 1 && line <= static_cast<int>(entries.size()) ? entries[line - 1] : "";
}

// Plays one operator's session: the challenge is answered from password entry 1, then the command
// is given at the menu. E and H bring a second challenge, answered from entry 2, and any other
// command is sent as it is. Throws when a prompt does not come; the result of the last read is
// ignored, since a dropped session is a normal end.
void RescueNetwork::Give(const std::string& station, const std::string& command) {
  const FbbHost& host = *stations_.at(station).host;
  auto op = host.LogIn("OH2OP");
  if (op->Ask("holva", "HOLVA > ").empty()) throw std::runtime_error(station + ": no challenge");
  const std::string positions = op->ReadUntil("\r\n", 20000);
  if (op->Ask(drill::AnswerToPositions(positions, PasswordEntry(station, 1)), "Komento?\r\n")
          .empty()) {
    throw std::runtime_error(station + ": no menu: " + op->unread());
  }
  if (command == "E" || command == "H") {
    if (op->Ask(command, "HOLVA > ").empty()) {
      throw std::runtime_error(station + ": no confirmation challenge: " + op->unread());
    }
    op->Send(drill::AnswerToPositions(op->ReadUntil("\r\n", 20000), PasswordEntry(station, 2)));
  } else {
    op->Send(command);
  }
  // A command that switches the mode ends in the restart, which drops the
  // session; the others end at the BBS prompt.
  op->ReadUntil(kBbsPrompt, 30000);
}

void RescueNetwork::GiveAtOnce(const std::vector<std::string>& stations,
                               const std::string& command) {
  std::vector<std::thread> operators;
  std::vector<std::string> failures(stations.size());
  for (std::size_t i = 0; i < stations.size(); ++i) {
    // The index is captured by value because the loop changes it while the threads run. Each
    // thread writes only its own slot of failures, so no lock is needed, and catches its
    // exception, which would otherwise end the whole process.
    operators.emplace_back([&, i] {
      try {
        Give(stations[i], command);
      } catch (const std::exception& error) {
        failures[i] = error.what();
      }
    });
  }
  // All threads are joined before a failure is looked at or thrown: destroying a joinable
  // std::thread terminates the program. Of several failures, the first in station order is
  // reported.
  for (std::thread& op : operators) op.join();
  for (const std::string& failure : failures) {
    if (!failure.empty()) throw std::runtime_error(failure);
  }
}

// A host takes in its import file on the minute, and at its start, but
// forwards only on the minute: after a server run or a restart, once what
// it wrote is taken in, a sysop's FW sends it at once.
void RescueNetwork::KickForwarding() {
  const auto now = std::chrono::steady_clock::now();
  for (auto& [callsign, station] : stations_) {
    // Restarts and server runs added up serve as a change counter: one restart and two runs make
    // 3, and the next run makes 4, which starts the three-second wait anew and makes another FW
    // due.
    int events = Restarts(callsign);
    for (const auto& [line, count] : ServerRuns(callsign)) events += count;
    if (events != station.events) {
      station.events = events;
      station.changed = now;
      station.kicked = false;
    }
    // Skips a station that has had its FW since the last change, changed less than three seconds
    // ago, still has mail waiting in its import file, or is not listening yet. Nothing is lost by
    // skipping, as the next look tests it again.
    if (station.kicked || now - station.changed < std::chrono::seconds(3) ||
        fs::exists(station.host->root() / "mail/mail.in") ||
        !station.host->WaitUntilListening(100)) {
      continue;
    }
    try {
      auto sysop = station.host->LogIn("OH2SYS");
      bool answered = true;
      for (const std::string& other : callsigns_) {
        if (other == callsign) continue;
        const std::string answer = sysop->Ask("FW " + other, kBbsPrompt, 10000);
        const bool forwarding = answer.find("Forwarding " + other) != std::string::npos;
        std::cout << "[ forward  ] " << ClockTime() << " " << callsign << ": FW " << other
                  << (forwarding ? "" : ": no answer, again at the next look") << std::endl;
        // One neighbour without the expected answer leaves the station due, and the next look then
        // repeats the FW to all its neighbours.
        answered &= forwarding;
      }
      station.kicked = answered;
    } catch (const std::exception& error) {
      // The host restarted meanwhile; the next look tries again.
      std::cout << "[ forward  ] " << ClockTime() << " " << callsign << ": " << error.what()
                << std::endl;
    }
  }
}

// The condition is tested before each push, about every two seconds, and once more after the
// deadline, because a push may itself take long and the state may have been reached meanwhile. For
// the same reason the call can last somewhat longer than the given seconds.
bool RescueNetwork::Await(const std::function<bool()>& done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    KickForwarding();
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  return done();
}

std::string RescueNetwork::ModeWord(const std::string& station) const {
  const FbbHost& host = *stations_.at(station).host;
  const std::vector<std::string> lines = drill::SplitLines(host.Read(host.HolvaFile("HOLVA.MOD")));
  return lines.empty() ? "" : lines[0];
}

std::string RescueNetwork::CodeIndex(const std::string& station) const {
  return PasswordEntry(station, 9);
}

std::string RescueNetwork::Entry(const std::string& station, const std::string& neighbour) const {
  const FbbHost& host = *stations_.at(station).host;
  for (const std::string& line : drill::SplitLines(host.Read(host.HolvaFile("HOLVA.SYS")))) {
    // The blank after the callsign makes the whole word match, so a longer callsign with the same
    // beginning is not taken for it. rfind from position 0 tests only the start of the line.
    if (line.rfind(neighbour + " ", 0) == 0) return line;
  }
  return "";
}

// Each side's columns 23-36 must equal the other side's columns 8-21. If A's line for B has X in
// 23-36 and Y in 8-21, B's line for A must have Y in 23-36 and X in 8-21. Empty fields are refused
// first, or two stations that have exchanged nothing would compare equal.
bool RescueNetwork::InStep(const std::string& a, const std::string& b) const {
  const std::string ab = Entry(a, b), ba = Entry(b, a);
  const std::string sentByA = Columns(ab, 23, 36), sentByB = Columns(ba, 23, 36);
  return !sentByA.empty() && !sentByB.empty() && Columns(ba, 8, 21) == sentByA &&
         Columns(ab, 8, 21) == sentByB;
}

bool RescueNetwork::AllInStep() const {
  for (std::size_t i = 0; i < callsigns_.size(); ++i) {
    // InStep gives the same answer either way round, so each pair is tested once: for three
    // stations 0-1, 0-2 and 1-2.
    for (std::size_t j = i + 1; j < callsigns_.size(); ++j) {
      if (!InStep(callsigns_[i], callsigns_[j])) return false;
    }
  }
  return true;
}

bool RescueNetwork::OnNormalConfiguration(const std::string& station) const {
  const Station& s = stations_.at(station);
  // The settings must match those saved at setup byte for byte, and the host must also accept
  // connections within the second allowed.
  return s.host->Read(s.host->HolvaFile("host/INIT.SRV")) == s.normalSettings &&
         s.host->WaitUntilListening(1000);
}

// The count runs on from the start of the test and is not reset between alarms, so callers compare
// with the total so far: 1 after a first alarm, 2 after its all-clear.
int RescueNetwork::Restarts(const std::string& station) const {
  const FbbHost& host = *stations_.at(station).host;
  return static_cast<int>(drill::SplitLines(host.Read(host.root() / "restarts")).size());
}

int RescueNetwork::ServerRunsFor(const std::string& station, const std::string& keyword) const {
  int runs = 0;
  for (const auto& [line, count] : ServerRuns(station)) {
    // The size test comes first because the subtraction would wrap round for a line shorter than
    // the keyword.
    if (line.size() >= keyword.size() &&
        line.compare(line.size() - keyword.size(), keyword.size(), keyword) == 0) {
      runs += count;
    }
  }
  return runs;
}

// Keyed by the whole logged line, routing line and keyword together, so a count above 1 means that
// the server ran again for the same message.
std::map<std::string, int> RescueNetwork::ServerRuns(const std::string& station) const {
  const FbbHost& host = *stations_.at(station).host;
  std::map<std::string, int> runs;
  for (const std::string& line : drill::SplitLines(host.Read(host.root() / "server-runs")))
    ++runs[line];
  return runs;
}

// Gathers what a failed wait needs for diagnosis: each station's mode, index and neighbour lines,
// then its log, server runs and restarts.
std::string RescueNetwork::Picture() const {
  std::string text;
  for (const std::string& callsign : callsigns_) {
    const FbbHost& host = *stations_.at(callsign).host;
    text += "== " + callsign + " (" + ModeWord(callsign) + ", index " + CodeIndex(callsign) + ")\n";
    for (const std::string& other : callsigns_) {
      if (other != callsign) text += Entry(callsign, other) + "\n";
    }
    text += host.Read(host.HolvaFile("HOLVA.LOG"));
    text += "-- server runs\n" + host.Read(host.root() / "server-runs");
    text += "-- their times\n" + host.Read(host.root() / "server-times");
    text += "-- restarts\n" + host.Read(host.root() / "restart-times");
  }
  return text;
}

}  // namespace holva::hosttest
