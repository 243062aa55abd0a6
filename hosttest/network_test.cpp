// The alarm chain between real hosts: three stations whose hosts forward to
// each other over TCP on loopback, each set up by holva-setup, carry
// readiness, a regional alarm and its all-clear, a country-wide alarm and
// its all-clear from end to end. Every HOLVA message reaches HOLVA once,
// across every mode switch; the mail that waited in the import file at a
// switch arrives after the all-clear; and the drill, given the same
// network and exercise, predicts how it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "drill/process.h"
#include "hosttest/rescue_network.h"

namespace holva::hosttest {
namespace {

namespace fs = std::filesystem;

const std::string kA = "OH2RAA", kB = "OH3RBB", kC = "OH5RCC";
const std::vector<std::string> kStations = {kA, kB, kC};
constexpr int kStepSeconds = 420;  // a hop is one to two forward minutes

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
  void Lap(const std::string& step) {
    const auto now = std::chrono::steady_clock::now();
    const std::time_t wall = std::time(nullptr);
    std::tm local{};
    localtime_r(&wall, &local);
    char time[16];
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
    std::cout << "[ step     ] " << time << " " << step << ": "
              << std::chrono::duration_cast<std::chrono::seconds>(now - last_).count() << " s"
              << std::endl;
    last_ = now;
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

// The drill's final table: each station's mode, code index and the
// neighbours it is in step with.
std::map<std::string, std::string> DrillOutcome(const fs::path& work) {
  std::ofstream(work / "network") << "station OH2RAA sysop=OH2SYS\nstation OH3RBB sysop=OH2SYS\n"
                                     "station OH5RCC sysop=OH2SYS\nlink OH2RAA OH3RBB\n"
                                     "link OH2RAA OH5RCC\nlink OH3RBB OH5RCC\n";
  std::ofstream(work / "exercise") << "command * A\ncommand OH2RAA C\ncommand OH2RAA G\n"
                                      "command OH3RBB E\ncommand OH3RBB H\n";
  const drill::ProcessResult drill = drill::RunProcess(
      std::string(HOLVA_TOOLS_DIR) + "/holva-drill",
      {"--quiet", (work / "network").string(), (work / "exercise").string()}, work.string(), {});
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
  clock.Lap("command A at every station at once, until every pair is in step");

  // A regional alarm from OH2RAA, mail waiting in its import file.
  WaitUntilJustAfterTheMinute();
  clock.Lap("the wait for a new minute, so that mail waits in the import file");
  const std::string heldAtA = QueueMail(net.Host(kA), "held at OH2RAA over the regional alarm");
  net.Give(kA, "C");
  ASSERT_TRUE(net.Await(
      [&] {
        return net.ModeWord(kB) == "RAVA" && net.ModeWord(kC) == "RAVA" && net.AllInStep() &&
               net.Restarts(kB) == 1 && net.Restarts(kC) == 1;
      },
      kStepSeconds))
      << net.Picture();
  clock.Lap("command C, until both neighbours are in rescue mode and their replies are back");
  EXPECT_EQ(net.ModeWord(kA), "RAVA");
  EXPECT_NE(HeldMail(net.Host(kA)).find(heldAtA), std::string::npos);
  EXPECT_TRUE(net.Host(kA).MessagesHolding(heldAtA).empty()) << "the mail was not held";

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
  clock.Lap("command G, until every station is in normal mode and every pair in step");
  EXPECT_TRUE(net.Await([&] { return !net.Host(kA).MessagesHolding(heldAtA).empty(); }, 150))
      << "the mail held at the alarm did not reach the host";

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
  clock.Lap("command H, until every station is in normal mode");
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
  const std::map<std::string, std::string> predicted = DrillOutcome(net.Host(kA).root());
  for (const std::string& s : kStations) {
    EXPECT_EQ(
        predicted.count(s) ? predicted.at(s) : "",
        net.ModeWord(s) + " " + net.CodeIndex(s) + (net.AllInStep() ? " in step" : " out of step"))
        << s;
  }
}

}  // namespace
}  // namespace holva::hosttest
