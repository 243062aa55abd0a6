// The drill on several cores: the same seed gives the same report and the
// same station files whatever the number of cores, and the mail over each
// link arrives in the order it was sent.
#include "drill/network/host_network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

#include "drill/exercise/exercise.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "drill/report/text_report.h"
#include "tests/temporary_directory.h"

namespace holva::drill {
namespace {

namespace fs = std::filesystem;

struct DrillOutcome {
  std::string report;
  std::map<std::string, std::string> files;  // station/name: bytes
  std::vector<TimelineEntry> timeline;
};

class ParallelDrillTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = holva::testing::MakeTemporaryDirectory("holva-parallel-test"); }
  void TearDown() override { fs::remove_all(work_); }

  // The exercises by name; "backlog" lets mail pile up for a station
  // that is off the air and then brings it back.
  DrillOutcome Drill(int jobs, const std::string& exercises) {
    const fs::path work = work_ / std::to_string(jobs);
    HostNetwork network(MeshNetwork(40, 4, 5), work, HOLVA_SIM_PATH, 5);
    network.SetJobs(jobs);
    network.LayOut();
    std::ostringstream report;
    std::istringstream names(exercises);
    for (std::string name; names >> name;) {
      const Exercise exercise =
          name == "backlog" ? Backlog(network.network()) : LoadExercise(name, network.network());
      for (const std::string& failure : RunExercise(network, exercise, report)) {
        report << "FAILED: " << failure << "\n";
      }
    }
    for (const std::string& problem : network.problems()) report << "PROBLEM: " << problem << "\n";
    PrintTimeline(network, report);
    PrintSysopMail(network, report);
    PrintStationTable(network, report);
    report << network.runs() << " runs, " << network.messages() << " messages\n";
    DrillOutcome outcome{report.str(), {}, network.timeline()};
    for (const StationDescription& station : network.network().stations) {
      for (const char* name : {"HOLVA.SYS", "SALA.SAN", "HOLVA.LOG", "HOLVA.MOD"}) {
        outcome.files[station.callsign + "/" + name] =
            ReadBytes(network.DirectoryOf(station.callsign) / name);
      }
    }
    return outcome;
  }

  static Exercise Backlog(const NetworkDescription& network) {
    const std::string& first = network.stations[0].callsign;
    const std::string& away = network.stations[0].neighbours.at(0);
    return ParseExercise("backlog", "offair " + away + "\ncommand " + first + " A\ncommand " +
                                        first + " A\ncommand " + first + " C\nonair " + away +
                                        "\ncommand " + first + " G\n");
  }

  fs::path work_;
};

TEST_F(ParallelDrillTest, TheReportAndTheFilesAreTheSameOnOneCoreAndOnMany) {
  const std::string exercises = "readiness regional country add-neighbours new-station";
  const DrillOutcome one = Drill(1, exercises);
  const DrillOutcome many = Drill(8, exercises);
  EXPECT_EQ(one.report.find("FAILED"), std::string::npos) << one.report;
  EXPECT_EQ(one.report.find("PROBLEM"), std::string::npos) << one.report;
  EXPECT_EQ(one.report, many.report);
  EXPECT_EQ(one.files, many.files);
}

// Every message a station sent to a neighbour reaches it, and in the order
// sent: the server calls at the neighbour list them as the sender's
// timeline lists them.
TEST_F(ParallelDrillTest, TheMailOverEachLinkKeepsItsOrder) {
  const DrillOutcome outcome = Drill(8, "readiness regional country backlog");
  std::map<std::pair<std::string, std::string>, std::string> sent, received;
  for (const TimelineEntry& entry : outcome.timeline) {
    for (const std::string& what : entry.sent) {
      const std::size_t to = what.find(" to ");
      if (what.rfind("notice", 0) == 0 || to == std::string::npos) continue;
      sent[{entry.station, what.substr(to + 4)}] += MessageTypeName(what[0]) + ", ";
    }
    const std::size_t from = entry.call.rfind(" from ");
    if (entry.call.rfind("server: ", 0) == 0 && from != std::string::npos) {
      received[{entry.call.substr(from + 6), entry.station}] +=
          entry.call.substr(8, from - 8) + ", ";
    }
  }
  ASSERT_GT(sent.size(), 40u);
  EXPECT_EQ(sent, received);
}

// A run that failed shows why in the drill's problems: HOLVA's own line for
// the sysop when it stopped, and the signal when something killed it.
TEST_F(ParallelDrillTest, AFailedRunIsAProblemWithWhatItWroteToStandardError) {
  HostNetwork network(MeshNetwork(3, 2, 5), work_ / "stopped", HOLVA_SIM_PATH, 5);
  network.LayOut();
  const std::string station = network.network().stations[0].callsign;
  fs::create_directory(network.DirectoryOf(station) / "HOLVA.LOG");
  network.Call(station, {network.network().stations[0].sysop, "0"}, "login");
  ASSERT_EQ(network.problems().size(), 1u);
  const std::string& stopped = network.problems()[0];
  EXPECT_EQ(stopped.rfind(station + ": login: HOLVA wrote to standard error (exit 205):\n" +
                              "Virhe! Runtime error 5 at ",
                          0),
            0u)
      << stopped;
  EXPECT_NE(stopped.find(": open HOLVA.LOG: "), std::string::npos) << stopped;

  const fs::path killer = work_ / "killed-holva";
  WriteFileBytes(killer, "#!/bin/sh\necho dying >&2\nkill -9 $$\n");
  fs::permissions(killer, fs::perms::owner_all);
  HostNetwork killed(MeshNetwork(3, 2, 5), work_ / "killed", killer.string(), 5);
  killed.LayOut();
  killed.Call(station, {station, "0"}, "login");
  EXPECT_EQ(killed.problems(),
            std::vector<std::string>{station +
                                     ": login: HOLVA was killed by signal 9 and wrote to standard "
                                     "error (exit 137):\ndying"});
}

// Every path under `directory`.
std::vector<fs::path> Tree(const fs::path& directory) {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Whatever names the stations and routes (a network built in code, a new
// station of an exercise, a route that a run wrote into its import file),
// the drill writes only in its work directory: a name that is no callsign
// never becomes a path.
TEST_F(ParallelDrillTest, NoNameOfAStationOrARouteWritesOutsideTheWorkDirectory) {
  NetworkDescription hostile = MeshNetwork(2, 1, 5);
  hostile.stations[1].callsign = "../Q9";
  HostNetwork refused(hostile, work_ / "a/work", HOLVA_SIM_PATH, 5);
  EXPECT_THROW(refused.LayOut(), std::runtime_error);
  EXPECT_FALSE(fs::exists(work_ / "a/Q9"));

  HostNetwork network(MeshNetwork(2, 1, 5), work_ / "b/work", HOLVA_SIM_PATH, 5);
  network.LayOut();
  const std::string first = network.network().stations[0].callsign;
  const std::vector<std::string> failures =
      RunExercise(network, ParseExercise("new", "newstation ../Q9 " + first + "\n"), std::cout);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("new:1: the new station '../Q9' is not a callsign"), std::string::npos)
      << failures[0];
  EXPECT_FALSE(fs::exists(work_ / "b/Q9"));

  // A run whose import file routes a notice to its sysop two levels up.
  const fs::path notifier = work_ / "notifying-holva";
  WriteFileBytes(notifier,
                 "#!/bin/sh\nprintf 'SP OH2SYS @ ../.. < HOLVA\\nHOLVA\\nTerve!\\n/EX\\n'"
                 " > MAIL.IN\n");
  fs::permissions(notifier, fs::perms::owner_all);
  fs::create_directories(work_ / "c");
  const std::vector<fs::path> before = Tree(work_);
  HostNetwork notifying(MeshNetwork(2, 1, 5), work_ / "c/work", notifier.string(), 5);
  notifying.LayOut();
  notifying.Call(first, {first, "0"}, "login");
  EXPECT_EQ(
      notifying.problems(),
      std::vector<std::string>{first + " sent a notice to sysop OH2SYS to unknown route '../..'"});
  EXPECT_FALSE(fs::exists(work_ / "c" / kSysopMailbox));
  for (const fs::path& path : Tree(work_)) {
    const bool inside = path.string().rfind((work_ / "c/work").string(), 0) == 0;
    EXPECT_TRUE(inside || std::find(before.begin(), before.end(), path) != before.end()) << path;
  }
}

}  // namespace
}  // namespace holva::drill
