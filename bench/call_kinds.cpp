/*
 * Builds the starting points of the measured calls and brings a station to the moment just before
 * one. MakeStations plays a network through the drill once and copies the center's directory out
 * at chosen moments, under names such as "rescue". CallKinds pairs a call with one of these names
 * and with the calls that must precede it. Prepare joins the two: it copies the state afresh,
 * makes the preceding calls and fills the measured call's placeholders from the last output. The
 * names in both places must therefore agree.
 */
#include "bench/call_kinds.h"

#include <stdexcept>

#include "drill/exercise/operator.h"
#include "drill/network/files.h"
#include "drill/network/host_network.h"
#include "drill/network/mail.h"

namespace holva::bench {

namespace fs = std::filesystem;
using drill::HostNetwork;
using drill::MailBlock;

namespace {

constexpr std::size_t kWaitingMail = 300 * 1024;

// Whole messages are added until the size is reached, so the result may run a little over.
// Messages 1 to 9 take 900 bytes, 10 to 99 take 901 and later ones 902; for 307200 bytes that
// makes 341 messages and 307474 bytes.
std::string Mail(std::size_t size) {
  std::string mail;
  for (int n = 1; mail.size() < size; ++n) {
    mail += "SP OH2X @ OH2Y < OH2Z\r\nmail " + std::to_string(n) + "\r\n";
    for (int line = 0; line < 12; ++line) mail += std::string(70, 'a' + line) + "\r\n";
    mail += "/EX\r\n";
  }
  return mail;
}

// The operator's session, with the mail it sends carried or left waiting.
void Operator(HostNetwork& network, const std::string& station, const std::string& word,
              bool carry = true) {
  drill::OperatorPlan plan;
  plan.word = word;
  drill::RunOperator(network, station, plan);
  if (carry) network.DeliverUntilQuiet();
}

void Snapshot(HostNetwork& network, const std::string& station, const fs::path& to) {
  fs::remove_all(to);
  fs::copy(network.DirectoryOf(station), to, fs::copy_options::recursive);
}

// The last message of `type` that reached `station`.
MailBlock LastDelivered(const HostNetwork& network, const std::string& station, char type) {
  // Searched from the back, because an earlier step may have brought the station a message of the
  // same type.
  const std::vector<MailBlock>& delivered = network.delivered();
  for (auto block = delivered.rbegin(); block != delivered.rend(); ++block) {
    if (block->routing == station && drill::MessageType(*block) == type) return *block;
  }
  throw std::runtime_error(std::string("no message ") + type + " reached " + station);
}

// The same message with the answer, code word or positions of its keyword
// line made wrong: a refused one.
MailBlock Spoiled(MailBlock block) {
  for (std::string& line : block.body) {
    const std::size_t first = line.find(' ', line.find(' ') + 1);
    const std::size_t last = line.rfind(' ', line.rfind(' ') - 1);
    if (first == std::string::npos || last <= first) continue;
    for (std::size_t i = first + 1; i < last; ++i) {
      if (line[i] != ' ') line[i] = '?';
    }
    break;
  }
  return block;
}

void WriteReceived(const fs::path& state, const MailBlock& block) {
  drill::WriteBytes(state / "received.msg", drill::ReceivedMessageFile(block));
}

// A step whose mail the center, off the air, does not take in yet: the
// state before it does is kept, with the message to it accepted and refused.
void KeepReceived(HostNetwork& network, const std::string& center, const std::string& from,
                  const std::string& word, char type, const fs::path& work, Stations& stations) {
  // The mail must wait until the center is off the air; carried at once, it would be taken in
  // before the snapshot.
  Operator(network, from, word, false);
  network.TakeOffAir(center);
  network.DeliverUntilQuiet();
  const std::string name(1, type);
  const fs::path accepted = work / ("received-" + name), refused = work / ("refused-" + name);
  Snapshot(network, center, accepted);
  network.BringOnAir(center);
  network.DeliverUntilQuiet();
  // The message can be picked up only after the center has received it, though it belongs to the
  // snapshot of the time before. The network goes on with it taken in.
  const MailBlock block = LastDelivered(network, center, type);
  fs::copy(accepted, refused, fs::copy_options::recursive);
  WriteReceived(accepted, block);
  WriteReceived(refused, Spoiled(block));
  stations.states["received " + name] = accepted;
  stations.states["refused " + name] = refused;
}

void HoldMail(const fs::path& state) { drill::WriteBytes(state / "MAIL.$$$", Mail(kWaitingMail)); }

}  // namespace

Stations MakeStations(const fs::path& work, const std::string& holvaSim) {
  HostNetwork network(drill::StarNetwork(14), work / "network", holvaSim, 17);
  network.SetJobs(1);
  network.LayOut();
  const std::string center = network.network().stations[0].callsign;
  const std::string leaf = network.network().stations[1].callsign;
  Stations stations;
  stations.sysop = network.network().stations[0].sysop;
  Operator(network, center, "A");  // every pair in step
  Snapshot(network, center, work / "normal");
  // The import mail goes into the copy, not into the network's own station, so the steps below run
  // without it.
  drill::WriteBytes(work / "normal" / "MAIL.IN", Mail(kWaitingMail));
  stations.states["normal"] = work / "normal";

  // The operator's word and the type that reaches the center are different things: word A at the
  // center itself brings it a type B message, word G at the leaf a type E. The steps share one
  // network, so moving one changes the states kept after it.
  KeepReceived(network, center, leaf, "A", 'A', work, stations);
  KeepReceived(network, center, center, "A", 'B', work, stations);
  KeepReceived(network, center, leaf, "C", 'C', work, stations);
  Snapshot(network, center, work / "rescue");  // a regional alarm
  HoldMail(work / "rescue");
  stations.states["rescue"] = work / "rescue";
  KeepReceived(network, center, leaf, "G", 'E', work, stations);
  HoldMail(stations.states["received E"]);
  HoldMail(stations.states["refused E"]);
  KeepReceived(network, center, leaf, "E", 'D', work, stations);
  KeepReceived(network, center, leaf, "H", 'F', work, stations);
  HoldMail(stations.states["received F"]);
  HoldMail(stations.states["refused F"]);
  // A problem noted during the drill makes the states unfit to measure, so the first one ends the
  // set-up.
  for (const std::string& problem : network.problems()) throw std::runtime_error(problem);
  return stations;
}

// Built at the first call and kept to the end of the program, so the reference stays valid. Ten
// dialogue calls come first, then twelve for received messages.
const std::vector<CallKind>& CallKinds() {
  static const Words kConnect = {"@sysop", "0"};
  static const Words kLogIn = {"@sysop", "1", "x", "x", "@login"};
  const auto command = [](const std::string& name, const std::string& station,
                          const std::string& word) {
    return CallKind{name, station, {kConnect, kLogIn}, {"@sysop", "2", "x", "x", word}};
  };
  static const std::vector<CallKind> kinds = [&] {
    std::vector<CallKind> list = {
        {"challenge", "normal", {}, kConnect},
        {"right answer", "normal", {kConnect}, kLogIn},
        {"wrong answer", "normal", {kConnect}, {"@sysop", "1", "x", "x", "wrong"}},
        command("command A", "normal", "A"),
        command("command B", "normal", "B"),
        command("command C", "normal", "C"),
        command("command X", "normal", "X"),
        command("command D", "rescue", "D"),
        {"command E confirmed",
         "normal",
         {kConnect, kLogIn, {"@sysop", "2", "x", "x", "E"}},
         {"@sysop", "3", "x", "x", "@confirm"}},
        command("command F, 300 KB held", "rescue", "F"),
    };
    for (const char* type : {"A", "B", "C", "D", "E", "F"}) {
      for (const char* outcome : {"received ", "refused "}) {
        const std::string state = outcome + std::string(type);
        list.push_back({state, state, {}, {"@received"}});
      }
    }
    return list;
  }();
  return kinds;
}

namespace {

// The words are taken by value, so the list of kinds keeps its placeholders for the next run.
Words Resolved(Words words, const Stations& stations, const fs::path& directory,
               const std::string& lastOutput) {
  for (std::string& word : words) {
    if (word == "@sysop") word = stations.sysop;
    if (word == "@received") word = (directory / "received.msg").string();
    if (word == "@login" || word == "@confirm") {
      word = drill::AnswerToChallenge(lastOutput,
                                      drill::PasswordFileLine(directory, word == "@login" ? 1 : 2));
    }
  }
  return words;
}

}  // namespace

Words Prepare(const Stations& stations, const CallKind& kind, const fs::path& directory,
              const std::string& holva) {
  fs::remove_all(directory);
  fs::copy(stations.states.at(kind.station), directory, fs::copy_options::recursive);
  std::string output;
  for (const Words& words : kind.before) {
    // The words are resolved before the new output replaces the old, so @login answers the call
    // before it. The first call gets an empty output and so must not need an answer.
    output = drill::RunProcess(holva, Resolved(words, stations, directory, output),
                               directory.string(), {})
                 .output;
  }
  return Resolved(kind.words, stations, directory, output);
}

}  // namespace holva::bench
