// The users' ordinary mail across HOLVA's mode switches, on a line of four
// stations OH1AA - OH2BB - OH3CC - OH4DD, two messages into every station's
// import file as each operator's step begins: a switch into rescue mode
// sets them aside, the return to normal mode gives them back, and every
// message is found at the end where it went.
#include "drill/network/ordinary_mail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "drill/exercise/exercise.h"
#include "drill/exercise/exercise_record.h"
#include "drill/network/files.h"
#include "drill/report/text_report.h"
#include "tests/temporary_directory.h"

namespace holva::drill {
namespace {

namespace fs = std::filesystem;

NetworkDescription FourInALine() {
  NetworkDescription network = ParseNetwork(
      "station OH1AA\nstation OH2BB\nstation OH3CC\nstation OH4DD\n"
      "link OH1AA OH2BB\nlink OH2BB OH3CC\nlink OH3CC OH4DD\n");
  return network;
}

struct Outcome {
  std::vector<std::string> switches;  // "LINE STATION held N" / "... released N"
  OrdinaryTotals totals;
  std::vector<std::string> failures;
  int mailboxLines = 0;  // what reached the stations' users
};

class OrdinaryMailTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = holva::testing::MakeTemporaryDirectory("holva-drill-ordinary"); }
  void TearDown() override { fs::remove_all(work_); }

  // The exercises one after another; `between` runs after the first.
  Outcome Run(const std::vector<std::string>& exercises,
              const std::function<void(HostNetwork&)>& outage = {},
              const std::function<void(const fs::path&)>& between = {}) {
    HostNetwork network(FourInALine(), work_, HOLVA_SIM_PATH, 3);
    network.SetOrdinaryMail(2);
    network.LayOut();
    if (outage) outage(network);
    ExerciseRecord record;
    record.Begin(network);
    std::ostringstream transcript;
    Outcome outcome;
    for (std::size_t i = 0; i < exercises.size(); ++i) {
      const std::vector<std::string> failures =
          RunExercise(network, ParseExercise("e" + std::to_string(i), exercises[i]), transcript,
                      [&](const Exercise& e, const Step& s, const std::string& f) {
                        record.AfterStep(network, e, s, f);
                      });
      outcome.failures.insert(outcome.failures.end(), failures.begin(), failures.end());
      if (i == 0 && between) between(work_);
    }
    for (const StepRecord& step : record.steps()) {
      for (const auto& [station, at] : step.stations) {
        const std::string where = step.exercise + ":" + std::to_string(step.line) + " " + station;
        if (at.ordinaryHeld)
          outcome.switches.push_back(where + " held " + std::to_string(at.ordinaryHeld));
        if (at.ordinaryReleased)
          outcome.switches.push_back(where + " released " + std::to_string(at.ordinaryReleased));
      }
    }
    outcome.totals = CountOrdinaryMail(network);
    const std::vector<std::string> mail = OrdinaryMailFailures(outcome.totals);
    outcome.failures.insert(outcome.failures.end(), mail.begin(), mail.end());
    for (const StationDescription& station : network.network().stations)
      outcome.mailboxLines += static_cast<int>(
          SplitLines(ReadBytes(work_ / station.callsign / kOrdinaryMailbox)).size());
    return outcome;
  }

  fs::path work_;
};

// Each case: the challenges offered (command A), then an alarm and its
// end. The stations that switch hold their own two messages of the step
// and give them back at the all-clear; the rest carry theirs at once. A station out
// gets no mail, and what its neighbour writes to it waits; so does what
// goes over a cut link.
TEST_F(OrdinaryMailTest, WhatASwitchSetsAsideTheReturnGivesBackAndNothingIsLost) {
  using Switches = std::vector<std::string>;
  const struct {
    const char* name;
    const char* exercise;
    std::function<void(HostNetwork&)> outage;
    Switches switches;
    long written, carried, waiting;
  } cases[] = {
      {"a local alarm",
       "command * A\ncommand OH1AA B\ncommand OH1AA F\n",
       {},
       {"e0:2 OH1AA held 2", "e0:3 OH1AA released 2"},
       24,
       24,
       0},
      {"a regional alarm",
       "command * A\ncommand OH1AA C\ncommand OH1AA G\n",
       {},
       {"e0:2 OH1AA held 2", "e0:2 OH2BB held 2", "e0:3 OH1AA released 2", "e0:3 OH2BB released 2"},
       24,
       24,
       0},
      {"a country-wide alarm",
       "command * A\ncommand OH1AA E\ncommand OH1AA H\n",
       {},
       {"e0:2 OH1AA held 2", "e0:2 OH2BB held 2", "e0:2 OH3CC held 2", "e0:2 OH4DD held 2",
        "e0:3 OH1AA released 2", "e0:3 OH2BB released 2", "e0:3 OH3CC released 2",
        "e0:3 OH4DD released 2"},
       24,
       24,
       0},
      // OH3CC writes one of its two to OH4DD, which is out: it waits.
      {"a country-wide alarm, a station out",
       "command * A\ncommand OH1AA E\ncommand OH1AA H\n",
       [](HostNetwork& n) { n.TakeOut("OH4DD"); },
       {"e0:2 OH1AA held 2", "e0:2 OH2BB held 2", "e0:2 OH3CC held 2", "e0:3 OH1AA released 2",
        "e0:3 OH2BB released 2", "e0:3 OH3CC released 2"},
       18,
       15,
       3},
      // Neither the alarm nor the mail of OH1AA and OH2BB for each other
      // passes the cut link.
      {"a regional alarm, its link cut",
       "command * A\ncommand OH1AA C\ncommand OH1AA G\n",
       [](HostNetwork& n) { n.CutLink("OH1AA", "OH2BB"); },
       {"e0:2 OH1AA held 2", "e0:3 OH1AA released 2"},
       24,
       15,
       9},
  };
  for (const auto& c : cases) {
    fs::remove_all(work_);
    fs::create_directories(work_);
    const Outcome outcome = Run({c.exercise}, c.outage);
    EXPECT_EQ(outcome.switches, c.switches) << c.name;
    EXPECT_EQ(outcome.totals.written, c.written) << c.name;
    EXPECT_EQ(outcome.totals.carried, c.carried) << c.name;
    EXPECT_EQ(outcome.mailboxLines, c.carried) << c.name;
    EXPECT_EQ(outcome.totals.waiting, c.waiting) << c.name;
    EXPECT_EQ(outcome.totals.held, 0) << c.name;
    EXPECT_EQ(outcome.totals.lost, 0) << c.name;
    EXPECT_EQ(outcome.totals.duplicated, 0) << c.name;
    EXPECT_EQ(outcome.failures, std::vector<std::string>{}) << c.name;
  }
}

// A local alarm that is never ended: what it set aside reaches no one, and
// the drill says so.
TEST_F(OrdinaryMailTest, MailHeldToTheEndFailsTheDrill) {
  const Outcome outcome = Run({"command * A\ncommand OH1AA B\n"});
  EXPECT_EQ(outcome.switches, std::vector<std::string>{"e0:2 OH1AA held 2"});
  EXPECT_EQ(outcome.totals.written, 16);
  EXPECT_EQ(outcome.totals.carried, 14);
  EXPECT_EQ(outcome.totals.held, 2);
  EXPECT_EQ(outcome.totals.lost, 0);
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with("OH1AA still holds 2 users' messages set aside"))
      << outcome.failures[0];
}

// The held file cut by a Ctrl-Z between its two messages: the release gives
// back only what comes before it, and the count finds the other gone.
TEST_F(OrdinaryMailTest, AMessageTheReleaseDoesNotGiveBackIsCountedLost) {
  const Outcome outcome =
      Run({"command * A\ncommand OH1AA B\n", "command OH1AA F\n"}, {}, [](const fs::path& work) {
        const fs::path held = work / "OH1AA" / "MAIL.$$$";
        std::string bytes = ReadBytes(held);
        const std::size_t second = bytes.find("SP ", 1);
        ASSERT_NE(second, std::string::npos);
        WriteBytes(held, bytes.insert(second, "\x1A"));
      });
  EXPECT_EQ(outcome.switches,
            (std::vector<std::string>{"e0:2 OH1AA held 2", "e1:1 OH1AA released 1"}));
  EXPECT_EQ(outcome.totals.written, 24);
  EXPECT_EQ(outcome.totals.carried, 23);
  EXPECT_EQ(outcome.totals.lost, 1);
  ASSERT_EQ(outcome.failures.size(), 1u);
  EXPECT_TRUE(outcome.failures[0].starts_with("1 users' messages lost")) << outcome.failures[0];
}

TEST(OrdinaryMessageTest, IsReadBackAsTheHostReadsIt) {
  const std::string text = OrdinaryMessage("OH1AA", "OH2BB", "SYSOP", 12) +
                           "SP HOLVA @ OH2BB < OH1AA\r\nOH1AA\r\nSecurite C\r\n/EX\r\n";
  const std::vector<MailBlock> blocks = ParseImportFile(text);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_TRUE(IsOrdinary(blocks[0]));
  EXPECT_EQ(OrdinaryNumber(blocks[0]), 12);
  EXPECT_EQ(blocks[0].routing, "OH2BB");
  EXPECT_FALSE(IsOrdinary(blocks[1]));
  EXPECT_EQ(CountOrdinary(text), 1);
  EXPECT_EQ(BlockText(blocks[0]), OrdinaryMessage("OH1AA", "OH2BB", "SYSOP", 12));
}

}  // namespace
}  // namespace holva::drill
