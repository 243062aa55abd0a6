// The drill's exercises on small networks, judged from the station files
// themselves rather than from the drill's own report.
#include "drill/exercise/exercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "tests/temporary_directory.h"

namespace holva::drill {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> FileLines(const fs::path& path) { return SplitLines(ReadBytes(path)); }

class ExerciseTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override { work_ = holva::testing::MakeTemporaryDirectory("holva-drill-test"); }
  void TearDown() override { fs::remove_all(work_); }

  // Lays out the network, runs the named exercises in turn and returns their failures together
  // with the network's problems. The network stays in network_, so a test can go on working with
  // it afterwards.
  std::vector<std::string> Run(const NetworkDescription& plan, const std::string& exercises) {
    network_ = std::make_unique<HostNetwork>(plan, work_, HOLVA_SIM_PATH, 11);
    network_->LayOut();
    std::ostringstream transcript;
    std::vector<std::string> failures;
    std::istringstream names(exercises);
    for (std::string name; names >> name;) {
      const auto more = RunExercise(*network_, LoadExercise(name, network_->network()), transcript);
      failures.insert(failures.end(), more.begin(), more.end());
    }
    failures.insert(failures.end(), network_->problems().begin(), network_->problems().end());
    transcriptText_ = transcript.str();  // what each operator saw, for a failure to show
    return failures;
  }
  std::string ModeWord(const std::string& station) const {
    const auto lines = FileLines(work_ / station / "HOLVA.MOD");
    // An empty file gives an empty word, which fails the comparison in the test instead of reading
    // past the end.
    return lines.empty() ? "" : lines[0];
  }
  std::string InitSrvDirectory(const std::string& station) const {
    const auto lines = FileLines(work_ / station / "host" / "INIT.SRV");
    int counted = 0;
    for (const std::string& line : lines) {
      // Finds the fifth line that is not a comment. Empty lines count, and a '#' line never
      // reaches the increment because && stops first.
      if ((line.empty() || line[0] != '#') && ++counted == 5) return line;
    }
    return "";
  }
  std::string CodeIndex(const std::string& station) const {
    // The ninth line; at() throws when the file is shorter, which fails the test.
    return FileLines(work_ / station / "SALA.SAN").at(8);
  }
  // Every entry of every station holds the positions its neighbour sent it.
  void ExpectEveryPairInStep(const NetworkDescription& plan) const {
    auto fields = [&](const std::string& station, const std::string& neighbour) {
      for (const std::string& line : FileLines(work_ / station / "HOLVA.SYS")) {
        // The space after the callsign keeps it from matching a longer one that begins the same
        // way.
        if (line.rfind(neighbour + " ", 0) == 0) {
          auto field = [&](std::size_t from) {
            // `from` counts columns from 1, so field(8) covers columns 8 to 21 and field(23)
            // covers 23 to 36. A line that is too short gives an empty field, and a blank one is
            // erased whole.
            std::string text = line.size() >= from ? line.substr(from - 1, 14) : "";
            return text.erase(text.find_last_not_of(' ') + 1);
          };
          return std::make_pair(field(8), field(23));
        }
      }
      return std::make_pair(std::string(), std::string());
    };
    for (const StationDescription& s : plan.stations) {
      for (const std::string& n : s.neighbours) {
        // Checked on its own, because two missing entries would both be empty and pass as equal
        // below.
        EXPECT_FALSE(fields(s.callsign, n).first.empty()) << s.callsign << " from " << n;
        // What one station holds in its first field must be what the other holds in its second;
        // the loops reach the pair from both ends when both list each other.
        EXPECT_EQ(fields(s.callsign, n).first, fields(n, s.callsign).second)
            << s.callsign << "-" << n;
      }
    }
  }

  fs::path work_;
  std::unique_ptr<HostNetwork> network_;
  std::string transcriptText_;
};

NetworkDescription NamedNetwork(const std::string& name) { return LoadNetwork(name, 5); }

TEST_P(ExerciseTest, TheSampleExerciseLeavesEveryStationInStep) {
  const NetworkDescription plan = NamedNetwork(GetParam());
  EXPECT_EQ(Run(plan, "sample"), std::vector<std::string>{}) << transcriptText_;
  for (const StationDescription& s : plan.stations) {
    EXPECT_EQ(ModeWord(s.callsign), "HAM") << s.callsign;
    EXPECT_EQ(InitSrvDirectory(s.callsign), "normal/") << s.callsign;
    // The station with foreign code words, tested further down, is expected to stay at 1 instead.
    EXPECT_EQ(CodeIndex(s.callsign), "3") << s.callsign;
    EXPECT_FALSE(fs::exists(work_ / s.callsign / "MAIL.$$$")) << s.callsign;
    EXPECT_FALSE(fs::exists(work_ / s.callsign / "MAIL.lck")) << s.callsign;
  }
  ExpectEveryPairInStep(plan);
}

INSTANTIATE_TEST_SUITE_P(SmallNetworks, ExerciseTest,
                         ::testing::Values("ring:4", "line:3", "star:5", "mesh:10:3"),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "mesh:10:3" becomes "mesh_10_3".
                           std::string name = info.param;
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A suite of its own, since GoogleTest does not let TEST_F and TEST_P share one suite name. These
// tests have no parameter and must not call GetParam().
class DrillFaultTest : public ExerciseTest {};

TEST_F(DrillFaultTest, AStationWithOtherCodeWordsFailsTheCountryWideExercise) {
  NetworkDescription plan = RingNetwork(4);
  plan.stations[2].foreignCodes = true;
  const std::vector<std::string> failures = Run(plan, "readiness country");
  ASSERT_FALSE(failures.empty());
  bool named = false;
  for (const std::string& failure : failures) {
    // Matches the text that ExpectMode builds, so a change of its wording breaks this test. One
    // match among the failures is enough, as other expectations may fail before it.
    named |= failure.find(plan.stations[2].callsign + " is HAM") != std::string::npos;
  }
  EXPECT_TRUE(named) << failures.front();
  EXPECT_EQ(ModeWord(plan.stations[2].callsign), "HAM");
  EXPECT_EQ(CodeIndex(plan.stations[2].callsign), "1");
}

TEST_F(DrillFaultTest, AStationWithoutItsRescueSettingsStaysInNormalModeAndIsReported) {
  NetworkDescription plan = LineNetwork(2);
  plan.stations[1].missingFiles = {"host/INIT.RAV"};
  const std::vector<std::string> failures = Run(plan, "readiness regional");
  ASSERT_FALSE(failures.empty());
  // Looks at the first failure only: readiness must pass, and regional's first failing expectation
  // must name this station.
  EXPECT_NE(failures.front().find(plan.stations[1].callsign + " is HAM"), std::string::npos)
      << failures.front();
  EXPECT_EQ(InitSrvDirectory(plan.stations[1].callsign), "normal/");
}

TEST_F(DrillFaultTest, MailForAStationOffTheAirWaitsUntilItIsBack) {
  const NetworkDescription plan = LineNetwork(2);
  const std::string a = plan.stations[0].callsign, b = plan.stations[1].callsign;
  const std::vector<std::string> failures = Run(plan, "readiness");
  // Mail left over or a fault from readiness would blur the count of waiting mail below.
  ASSERT_TRUE(failures.empty());
  network_->TakeOffAir(b);
  std::ostringstream transcript;
  // The returned failures are not looked at; what counts is the mail left waiting for the station
  // off the air.
  RunExercise(*network_, ParseExercise("t", "command " + a + " C\n"), transcript);
  EXPECT_EQ(network_->Waiting(b), 1);
  EXPECT_EQ(ModeWord(b), "HAM");
  network_->BringOnAir(b);
  // Called directly because BringOnAir is used here outside a step, where RunStep would have
  // carried the mail.
  network_->DeliverUntilQuiet();
  EXPECT_EQ(network_->Waiting(b), 0);
  EXPECT_EQ(ModeWord(b), "RAVA");
}

TEST_F(DrillFaultTest, ANewStationIsAnnouncedAndAcceptedByTheSysop) {
  // Readiness goes first so that the newcomer joins a network already shown to be in step.
  EXPECT_EQ(Run(LineNetwork(2), "readiness new-station"), std::vector<std::string>{});
}

TEST_F(DrillFaultTest, LowerCaseHostFilesWorkAsTheLinuxHostKeepsThem) {
  NetworkDescription plan = LineNetwork(2);
  plan.stations[0].lowercaseFiles = true;
  EXPECT_EQ(Run(plan, "readiness regional"), std::vector<std::string>{});
  // On a file system that tells case apart, this shows that the files kept their lower-case names
  // through the change of mode and back.
  EXPECT_TRUE(fs::exists(work_ / plan.stations[0].callsign / "host" / "init.srv"));
  EXPECT_TRUE(fs::exists(work_ / plan.stations[0].callsign / "host" / "init.rav"));
}

}  // namespace
}  // namespace holva::drill
