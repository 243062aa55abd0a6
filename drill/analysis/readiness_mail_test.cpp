// Readiness reports carried by the drill's hosts: each station's sysop
// sends its report (holva-check --report --to) to the coordinator's
// mailbox at one station, and what arrived there rebuilds the network as
// the stations' own directories do.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "drill/analysis/real_station.h"
#include "drill/analysis/reported_network.h"
#include "drill/analysis/weak_points.h"
#include "drill/exercise/exercise.h"
#include "drill/network/files.h"
#include "drill/network/host_network.h"
#include "drill/network/process.h"
#include "temporary_directory.h"

namespace holva::drill {
namespace {

namespace fs = std::filesystem;

std::string WeakPointsOf(const NetworkDescription& network) {
  std::ostringstream out;
  PrintWeakPoints(FindWeakPoints(network), out);
  return out.str();
}

// A one-sided link (OH6RDD lists OH3RBB, which takes it for a stranger
// and puts it before its sysop) and a station with other code words.
constexpr const char* kNetwork =
    "station OH2RAA sysop=OH2SYS\n"
    "station OH3RBB\n"
    "station OH5RCC foreign-codes\n"
    "station OH6RDD\n"
    "link OH2RAA OH3RBB\nlink OH3RBB OH5RCC\nlink OH2RAA OH6RDD\n"
    "link OH6RDD OH3RBB oneway\n";

TEST(ReadinessMailTest, TheReportsThatArrivedRebuildTheNetwork) {
  const fs::path work = testing::MakeTemporaryDirectory("holva-readiness-mail");
  {
    HostNetwork network(ParseNetwork(kNetwork), work / "net", HOLVA_SIM_PATH, 3);
    network.LayOut();
    std::ostringstream transcript;
    RunExercise(network, LoadExercise("readiness", network.network()), transcript);
    std::vector<fs::path> directories;
    for (const StationDescription& station : network.network().stations) {
      const fs::path directory = network.DirectoryOf(station.callsign);
      directories.push_back(directory);
      const ProcessResult sent =
          RunProcess(std::string(HOLVA_TOOLS_DIR) + "/holva-check",
                     {"--report", "--to", "OH2CRD@OH2RAA", directory.string()}, work.string(), {});
      ASSERT_EQ(sent.status, 0) << sent.errors;
      network.TakeInImportFile(station.callsign);
      const TimelineEntry& taken = network.timeline().back();
      EXPECT_EQ(taken.call, "import file taken in");
      EXPECT_EQ(taken.sent, std::vector<std::string>{"readiness report to OH2CRD at OH2RAA"});
    }
    const fs::path mailbox = network.DirectoryOf("OH2RAA") / kReportMailbox / "OH2CRD";
    const std::string passwords = (work / "SALA.SAN").string();
    WriteBytes(passwords, PasswordFileText(network.secrets()));
    const ReportedNetwork reported = NetworkFromReports(
        ReadReports({mailbox.string()}), ReadBytes(passwords), passwords, LocalNowSecond());
    ASSERT_EQ(reported.rehearsed.size(), 4u);
    // One message file a report, named by its sender and its host's number.
    EXPECT_TRUE(reported.rehearsed[0].source.starts_with((mailbox / "OH2RAA-").string()))
        << reported.rehearsed[0].source;
    EXPECT_EQ(reported.otherPasswordFile, std::vector<std::string>{"OH5RCC"});
    const std::string fromDirectories = WeakPointsOf(ReadRealNetwork(directories));
    EXPECT_EQ(WeakPointsOf(reported.network), fromDirectories);
    for (const char* line : {"  one-sided link: OH6RDD lists OH3RBB, OH3RBB does not list OH6RDD\n",
                             "  another password file: OH5RCC (not OH2RAA's)\n"}) {
      EXPECT_NE(fromDirectories.find(line), std::string::npos) << fromDirectories;
    }
    // OH3RBB's sysop has OH6RDD before him, and so has the coordinator.
    ASSERT_EQ(reported.rehearsed[1].pending.size(), 1u);
    EXPECT_EQ(reported.rehearsed[1].pending[0].callsign, "OH6RDD");
  }
  fs::remove_all(work);
}

}  // namespace
}  // namespace holva::drill
