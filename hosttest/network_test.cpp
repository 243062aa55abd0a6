// The alarm chain between real hosts: three stations whose hosts forward to
// each other over TCP on loopback, each set up by holva-setup, carry
// readiness, a regional alarm and its all-clear, a country-wide alarm and
// its all-clear from end to end. Every HOLVA message reaches HOLVA once,
// across every mode switch; the mail that waited in the import file at a
// switch arrives after the all-clear; and the drill, given the same
// network and exercise and told that a sysop forwards a few seconds after
// each change (as the test does), predicts how it ends, how long each
// alarm and all-clear takes, and which stations hold users' mail over the
// regional alarm and give it back at its all-clear. Each station's readiness report, sent to a
// coordinator's mailbox at one station, rebuilds the network there as the
// stations' own directories do.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "drill/network/process.h"
#include "hosttest/rescue_network.h"

namespace holva::hosttest {
namespace {

namespace fs = std::filesystem;

const std::string kA = "OH2RAA", kB = "OH3RBB", kC = "OH5RCC";
const std::vector<std::string> kStations = {kA, kB, kC};
constexpr int kStepSeconds = 420;  // a hop is one to two forward minutes
// How far the drill's time for an alarm or an all-clear may be from the
// real hosts' (README, "How long a hop takes").
constexpr long kStageMarginSeconds = 20;
// The test's FW: three seconds after the last change, at its next look
// (every two seconds), and the session to the neighbour.
constexpr int kForwardAfterSeconds = 5;

// The network and the exercise that the drill is given, as the test runs them.
const char* kNetwork =
    "station OH2RAA sysop=OH2SYS\nstation OH3RBB sysop=OH2SYS\n"
    "station OH5RCC sysop=OH2SYS\nlink OH2RAA OH3RBB\n"
    "link OH2RAA OH5RCC\nlink OH3RBB OH5RCC\n";
const char* kExercise =
    "command * A\ncommand OH2RAA C\ncommand OH2RAA G\n"
    "command OH3RBB E\ncommand OH3RBB H\n";

// The host takes its import file in on the minute: mail written a few
// seconds after it waits there for the better part of a minute.
void WaitUntilJustAfterTheMinute() {
  for (;;) {
    const int second = static_cast<int>(std::time(nullptr) % 60);
    if (second >= 3 && second <= 30) return;
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

// The held import file, under the case the import file's name has (the
// host's lower-case mail.in is held as mail.$$$).
std::string HeldMail(FbbHost& host) {
  return host.Read(host.HolvaFile("MAIL.$$$")) + host.Read(host.HolvaFile("mail.$$$"));
}

// How long each step took, for the test's output.
class StepClock {
 public:
  long Lap(const std::string& step) {
    const auto now = std::chrono::steady_clock::now();
    const std::time_t wall = std::time(nullptr);
    std::tm local{};
    localtime_r(&wall, &local);
    char time[16];
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    const long seconds =
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(now - last_).count());
    std::cout << "[ step     ] " << time << " " << step << ": " << seconds << " s" << std::endl;
    last_ = now;
    return seconds;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// A sysop's mail in the station's import file, as a user's would be.
std::string QueueMail(FbbHost& host, const std::string& text) {
  std::ofstream(host.root() / "mail/mail.in", std::ios::binary | std::ios::app)
      << "SP OH2SYS < OH2OP\r\nwaiting mail\r\n"
      << text << "\r\n/EX\r\n";
  return text;
}

// Seconds since midnight of a time of day "HH:MM:SS".
long SecondsOf(const std::string& time) {
  return std::stol(time.substr(0, 2)) * 3600 + std::stol(time.substr(3, 2)) * 60 +
         std::stol(time.substr(6, 2));
}

// How long a step of the drill's JSON report took on the drill's clock:
// from its first run to the end of its last (a run is a second), or of its
// last mode switch (exit 99, the simulated restart) when the stage is done
// as the last station switches. Each step begins '{"index":' on a line of
// its own, each of its calls '{"time":"HH:MM:SS"' with its "status" after.
struct DrillStage {
  long first = -1, last = -1, lastSwitch = -1;
};
std::map<std::string, DrillStage> DrillStages(const std::string& json) {
  std::map<std::string, DrillStage> stages;
  for (std::size_t at = json.find("{\"index\":"); at != std::string::npos;) {
    const std::size_t next = json.find("{\"index\":", at + 1);
    const std::string step = json.substr(at, next == std::string::npos ? next : next - at);
    at = next;
    const std::size_t text = step.find("\"text\":\"");
    if (text == std::string::npos) continue;
    DrillStage& stage = stages[step.substr(text + 8, step.find('"', text + 8) - text - 8)];
    for (std::size_t t = step.find("{\"time\":\""); t != std::string::npos;
         t = step.find("{\"time\":\"", t + 1)) {
      const long time = SecondsOf(step.substr(t + 9, 8));
      const std::size_t status = step.find("\"status\":", t);
      if (stage.first < 0) stage.first = time;
      stage.last = std::max(stage.last, time + 1);
      if (status != std::string::npos && step.compare(status + 9, 2, "99") == 0)
        stage.lastSwitch = std::max(stage.lastSwitch, time + 1);
    }
  }
  return stages;
}

// The drill's final table: each station's mode, code index and the
// neighbours it is in step with; and how long each step took.
std::map<std::string, std::string> DrillOutcome(const fs::path& work,
                                                std::map<std::string, DrillStage>& stages) {
  std::ofstream(work / "network") << kNetwork;
  std::ofstream(work / "exercise") << kExercise;
  const drill::ProcessResult drill = drill::RunProcess(
      std::string(HOLVA_TOOLS_DIR) + "/holva-drill",
      {"--quiet", "--forward-after", std::to_string(kForwardAfterSeconds), "--json",
       (work / "drill.json").string(), (work / "network").string(), (work / "exercise").string()},
      work.string(), {});
  std::ifstream json(work / "drill.json", std::ios::binary);
  stages = DrillStages(std::string(std::istreambuf_iterator<char>(json), {}));
  std::map<std::string, std::string> outcome;
  std::istringstream lines(drill.output);
  bool table = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "Stations") table = true;
    std::istringstream words(line);
    std::string station, mode, index;
    words >> station >> mode >> index;
    if (!table || station.size() != 6) continue;
    std::string rest;
    std::getline(words, rest);
    outcome[station] =
        mode + " " + index + (rest.find("--") == std::string::npos ? " in step" : " out of step");
  }
  return outcome;
}

// The drill with users' mail (--ordinary 1): for each step, the stations
// whose switches held some and those whose switches released some, from
// the rows of its "Ordinary mail" section ("  EXERCISE:LINE STEP STATION
// HELD RELEASED").
struct OrdinaryAtStep {
  std::set<std::string> held, released;
};
std::map<std::string, OrdinaryAtStep> DrillOrdinary(const fs::path& work, std::string& output) {
  const drill::ProcessResult drill = drill::RunProcess(
      std::string(HOLVA_TOOLS_DIR) + "/holva-drill",
      {"--quiet", "--forward-after", std::to_string(kForwardAfterSeconds), "--ordinary", "1",
       (work / "network").string(), (work / "exercise").string()},
      work.string(), {});
  output = "exit " + std::to_string(drill.status) + "\n" + drill.output + drill.errors;
  std::map<std::string, OrdinaryAtStep> steps;
  bool section = false;
  for (const std::string& line : drill::SplitLines(drill.output)) {
    if (line.starts_with("Ordinary mail (")) section = true;
    if (!section || line.starts_with("  step ") || line.starts_with("Ordinary")) continue;
    if (line.starts_with("  station ")) break;
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    if (words.size() < 5) continue;
    const std::size_t n = words.size();
    std::string step;
    for (std::size_t i = 1; i + 3 < n; ++i) step += (step.empty() ? "" : " ") + words[i];
    if (words[n - 2] != "0") steps[step].held.insert(words[n - 3]);
    if (words[n - 1] != "0") steps[step].released.insert(words[n - 3]);
  }
  return steps;
}

std::string Names(const std::set<std::string>& stations) {
  std::string names;
  for (const std::string& s : stations) names += (names.empty() ? "" : " ") + s;
  return "{" + names + "}";
}

TEST(RealNetwork, ThreeHostsCarryEveryAlarmFromEndToEnd) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  StepClock clock;
  RescueNetwork net(kStations);
  std::string problem;
  ASSERT_TRUE(net.SetUp(problem)) << problem;
  clock.Lap("three hosts set up by holva-setup and started");

  // Readiness: the three operators give command A at about the same time.
  net.GiveAtOnce(kStations, "A");
  ASSERT_TRUE(net.Await([&] { return net.AllInStep(); }, kStepSeconds)) << net.Picture();
  // Told, not compared: the offers wait for the minute, wherever in it
  // the operators gave the command.
  const long readiness =
      clock.Lap("command A at every station at once, until every pair is in step");

  // A regional alarm from OH2RAA, users' mail waiting in every station's
  // import file.
  WaitUntilJustAfterTheMinute();
  clock.Lap("the wait for a new minute, so that mail waits in the import file");
  const std::string heldAtA = QueueMail(net.Host(kA), "held at OH2RAA over the regional alarm");
  std::map<std::string, std::string> waiting = {{kA, heldAtA}};
  for (const std::string& s : {kB, kC})
    waiting[s] = QueueMail(net.Host(s), "waiting at " + s + " over the regional alarm");
  net.Give(kA, "C");
  ASSERT_TRUE(net.Await(
      [&] {
        return net.ModeWord(kB) == "RAVA" && net.ModeWord(kC) == "RAVA" && net.AllInStep() &&
               net.Restarts(kB) == 1 && net.Restarts(kC) == 1;
      },
      kStepSeconds))
      << net.Picture();
  std::map<std::string, long> real;
  real["command OH2RAA C"] =
      clock.Lap("command C, until both neighbours are in rescue mode and their replies are back");
  EXPECT_EQ(net.ModeWord(kA), "RAVA");
  EXPECT_NE(HeldMail(net.Host(kA)).find(heldAtA), std::string::npos);
  EXPECT_TRUE(net.Host(kA).MessagesHolding(heldAtA).empty()) << "the mail was not held";
  std::set<std::string> realHeld, realReleased;
  for (const std::string& s : kStations) {
    if (HeldMail(net.Host(s)).find(waiting[s]) != std::string::npos) realHeld.insert(s);
  }

  // Its all-clear.
  net.Give(kA, "G");
  ASSERT_TRUE(net.Await(
      [&] {
        return net.ModeWord(kA) == "HAM" && net.ModeWord(kB) == "HAM" &&
               net.ModeWord(kC) == "HAM" && net.AllInStep() && net.Restarts(kB) == 2 &&
               net.Restarts(kC) == 2;
      },
      kStepSeconds))
      << net.Picture();
  real["command OH2RAA G"] =
      clock.Lap("command G, until every station is in normal mode and every pair in step");
  EXPECT_TRUE(net.Await([&] { return !net.Host(kA).MessagesHolding(heldAtA).empty(); }, 150))
      << "the mail held at the alarm did not reach the host";
  for (const std::string& s : realHeld) {
    if (net.Await([&] { return !net.Host(s).MessagesHolding(waiting[s]).empty(); }, 150) &&
        HeldMail(net.Host(s)).find(waiting[s]) == std::string::npos)
      realReleased.insert(s);
  }

  // A country-wide alarm from OH3RBB floods the triangle: each other
  // station gets it from OH3RBB and from the third station, and switches
  // once; the second copy no longer matches the stepped code index.
  WaitUntilJustAfterTheMinute();
  clock.Lap("the wait for a new minute, so that mail waits in the import file");
  const std::string heldAtB = QueueMail(net.Host(kB), "held at OH3RBB over the country-wide alarm");
  net.Give(kB, "E");
  ASSERT_TRUE(net.Await(
      [&] {
        for (const std::string& s : kStations) {
          if (net.ModeWord(s) != "RAVA" || net.CodeIndex(s) != "2") return false;
        }
        return net.ServerRunsFor(kA, "Securite D") == 2 && net.ServerRunsFor(kC, "Securite D") == 2;
      },
      kStepSeconds))
      << net.Picture();
  real["command OH3RBB E"] =
      clock.Lap("command E, until every station is in rescue mode and both copies reached each");
  for (const std::string& s : kStations) EXPECT_EQ(net.Restarts(s), 3) << s;

  // Its all-clear, from the same station.
  net.Give(kB, "H");
  ASSERT_TRUE(net.Await(
      [&] {
        for (const std::string& s : kStations) {
          if (net.ModeWord(s) != "HAM" || net.CodeIndex(s) != "3") return false;
        }
        return true;
      },
      kStepSeconds))
      << net.Picture();
  real["command OH3RBB H"] = clock.Lap("command H, until every station is in normal mode");
  EXPECT_TRUE(net.Await([&] { return !net.Host(kB).MessagesHolding(heldAtB).empty(); }, 150))
      << "the mail held at the country-wide alarm did not reach the host";

  // A minute on, what the hosts still had to send again has come and gone.
  std::this_thread::sleep_for(std::chrono::seconds(70));
  for (const std::string& s : kStations) {
    EXPECT_TRUE(net.OnNormalConfiguration(s)) << s;
    EXPECT_EQ(net.CodeIndex(s), "3") << s;
    EXPECT_EQ(net.Restarts(s), 4) << s << " switched more often than it should";
    EXPECT_EQ(HeldMail(net.Host(s)), "") << s;
    for (const auto& [line, runs] : net.ServerRuns(s)) {
      EXPECT_EQ(runs, 1) << s << ": HOLVA's server ran " << runs << " times for " << line;
    }
  }
  EXPECT_TRUE(net.AllInStep()) << net.Picture();

  // The drill, on the same network with the same exercise, ends alike.
  std::map<std::string, DrillStage> drillStages;
  const std::map<std::string, std::string> predicted =
      DrillOutcome(net.Host(kA).root(), drillStages);
  for (const std::string& s : kStations) {
    EXPECT_EQ(
        predicted.count(s) ? predicted.at(s) : "",
        net.ModeWord(s) + " " + net.CodeIndex(s) + (net.AllInStep() ? " in step" : " out of step"))
        << s;
  }
  // It holds the users' mail where the real hosts' switches held it, and
  // gives it back where they did.
  std::string drillOutput;
  const std::map<std::string, OrdinaryAtStep> ordinary =
      DrillOrdinary(net.Host(kA).root(), drillOutput);
  const auto at = [&](const std::string& step) {
    const auto found = ordinary.find(step);
    return found == ordinary.end() ? OrdinaryAtStep{} : found->second;
  };
  std::cout << "[ ordinary ] command OH2RAA C: held at " << Names(realHeld) << ", the drill "
            << Names(at("command OH2RAA C").held) << "; command OH2RAA G: released at "
            << Names(realReleased) << ", the drill " << Names(at("command OH2RAA G").released)
            << std::endl;
  EXPECT_EQ(Names(at("command OH2RAA C").held), Names(realHeld)) << drillOutput;
  EXPECT_EQ(Names(at("command OH2RAA G").released), Names(realReleased));
  // And takes about as long for each alarm and all-clear: each until what
  // the test awaited held, the country-wide all-clear until the last
  // station switched back (the second copies come after).
  const DrillStage& ready = drillStages["command * A"];
  std::cout << "[ stage    ] command * A: real hosts " << readiness << " s, the drill "
            << ready.last - ready.first << " s (not compared)" << std::endl;
  for (const auto& [stage, seconds] : real) {
    const DrillStage& times = drillStages[stage];
    const long end = stage == "command OH3RBB H" ? times.lastSwitch : times.last;
    const long drill = times.first < 0 ? -1 : end - times.first;
    std::cout << "[ stage    ] " << stage << ": real hosts " << seconds << " s, the drill " << drill
              << " s" << std::endl;
    EXPECT_LE(std::abs(drill - seconds), kStageMarginSeconds)
        << stage << ": the drill predicts " << drill << " s, the real hosts took " << seconds
        << " s";
  }
}

// The drill's text from the line `first` up to the line `next`.
std::string Section(const std::string& text, const std::string& first, const std::string& next) {
  const std::size_t start = text.find(first + "\n");
  if (start == std::string::npos) return "(no " + first + ")";
  const std::size_t end = text.find("\n" + next + "\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// Once every pair is in step, each sysop sends the station's readiness
// report to the coordinator OH2CRD at OH2RAA; the hosts forward them as
// any mail, and the message files that OH2RAA's host keeps give the
// coordinator the same weak points and final table as the directories.
TEST(RealNetwork, TheReportsSentToTheCoordinatorRebuildTheNetwork) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  RescueNetwork net(kStations);
  std::string problem;
  ASSERT_TRUE(net.SetUp(problem)) << problem;
  net.GiveAtOnce(kStations, "A");
  ASSERT_TRUE(net.Await([&] { return net.AllInStep(); }, kStepSeconds)) << net.Picture();
  const std::string tools = HOLVA_TOOLS_DIR;
  std::vector<std::string> directories;
  for (const std::string& s : kStations) {
    directories.insert(directories.end(), {"--stations", net.Host(s).HolvaFile("").string()});
    const drill::ProcessResult sent =
        drill::RunProcess(tools + "/holva-check",
                          {"--report", "--to", "OH2CRD@" + kA, net.Host(s).HolvaFile("").string()},
                          net.Host(kA).root().string(), {});
    ASSERT_EQ(sent.status, 0) << s << ": " << sent.errors;
  }
  ASSERT_TRUE(net.Await(
      [&] {
        for (const std::string& s : kStations) {
          if (net.Host(kA).MessagesHolding("\nstation: " + s + "\r").empty() &&
              net.Host(kA).MessagesHolding("\nstation: " + s + "\n").empty())
            return false;
        }
        return true;
      },
      kStepSeconds))
      << "not every report reached OH2RAA's host";
  const fs::path mailbox = net.Host(kA).root() / "coordinator";
  for (const std::string& s : kStations) {
    std::vector<fs::path> files = net.Host(kA).MessagesHolding("\nstation: " + s + "\r");
    if (files.empty()) files = net.Host(kA).MessagesHolding("\nstation: " + s + "\n");
    drill::WriteBytes(mailbox / (s + ".mes"), drill::ReadBytes(files.front()));
  }
  const std::string passwords = (net.Host(kA).root() / "network.san").string();
  const auto drill = [&](std::vector<std::string> words) {
    words.insert(words.begin(), "--quiet");
    words.push_back("readiness");
    return drill::RunProcess(tools + "/holva-drill", words, net.Host(kA).root().string(), {});
  };
  const drill::ProcessResult fromReports =
      drill({"--reports", mailbox.string(), "--passwords", passwords});
  const drill::ProcessResult fromDirectories = drill(directories);
  EXPECT_EQ(fromReports.status, fromDirectories.status) << fromReports.errors;
  EXPECT_TRUE(fromReports.output.starts_with("The reports (against " + passwords + ")\n"))
      << fromReports.output << fromReports.errors;
  EXPECT_EQ(Section(fromReports.output, "Before the exercise", "Stations"),
            Section(fromDirectories.output, "Before the exercise", "Stations"));
  EXPECT_EQ(Section(fromReports.output, "Stations", "drill passed"),
            Section(fromDirectories.output, "Stations", "drill passed"));
}

}  // namespace
}  // namespace holva::hosttest
