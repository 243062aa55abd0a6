// What a fatal stop tells whom: the operator's screen shows only the
// runtime error line, the sysop gets what failed (the operation, the file,
// the operating system's reason) on standard error and in the event log,
// and the host never reads the exit status of an interactive call as one
// of its control codes.
#include <gtest/gtest.h>

#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

class FatalStopTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kNeighbourAaa});
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
};

TEST_F(FatalStopTest, DosNumbersTheHostReadsAsControlCodesBecome200PlusNInInteractiveCalls) {
  struct Case {
    std::vector<std::string> words;
    std::string failure;  // the operation to fail, as HOLVA_SIM_FAIL gives it
    int status;
  };
  const Case cases[] = {
      {{"OH2OP", "1", "x", "x", "answer"}, "", 202},  // no challenge outstanding
      {{"OH2OP", "0"}, "10:3", 203},
      {{"OH2OP", "0"}, "10:5", 205},
      {{"OH2OP", "0"}, "10:101", 101},
      {{"recv.msg"}, "3:5", 5},
  };
  for (const Case& c : cases) {
    WriteFile("recv.msg",
              "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite B 1 2 3 4 5 Securite B\r\n");
    std::vector<std::pair<std::string, std::string>> settings;
    if (!c.failure.empty()) settings.push_back({"HOLVA_SIM_FAIL", c.failure});
    const drill::ProcessResult run = HolvaWith(c.words, settings);
    EXPECT_EQ(run.status, c.status) << c.failure << ": " << run.output;
    EXPECT_TRUE(EndsWithFatalStop(run.output, c.status % 200)) << run.output;
  }
}

TEST_F(FatalStopTest, TheSysopLearnsWhatFailedAndTheOperatorSeesOnlyTheRuntimeError) {
  const drill::ProcessResult run = Holva({"OH2OP", "1", "x", "x", "answer"});
  const std::string location = run.output.substr(run.output.size() - 12, 9);
  EXPECT_EQ(run.output, "Runtime error 2 at " + location + ".\r\n");
  const std::string report =
      "Virhe! Runtime error 2 at " + location + ": open ABCDEF.XXX: " + kNoSuchFileReason;
  EXPECT_EQ(run.errors, report + "\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{report});
}

// Without random numbers no challenge may be drawn: a fatal stop like any
// other, written out, with the files as they were and the import lock given
// back.
TEST_F(FatalStopTest, NoRandomNumbersIsAFatalStopThatLeavesNothingBehind) {
  const std::string config = ReadFile("HOLVA.SYS");
  const drill::ProcessResult challenge = HolvaWith({"OH2OP", "0"}, {{"HOLVA_SIM_NO_ENTROPY", "1"}});
  EXPECT_EQ(challenge.status, 162);
  EXPECT_TRUE(EndsWithFatalStop(challenge.output, 162)) << challenge.output;
  EXPECT_NE(challenge.errors.find(": getrandom: "), std::string::npos) << challenge.errors;
  EXPECT_FALSE(Exists("ABCDEF.XXX"));
  const drill::ProcessResult commandA =
      HolvaWith({"OH2OP", "2", "x", "x", "A"}, {{"HOLVA_SIM_NO_ENTROPY", "1"}});
  EXPECT_EQ(commandA.status, 162);
  EXPECT_EQ(ReadFile("HOLVA.SYS"), config);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_FALSE(Exists("MAIL.lck"));
}

}  // namespace
}  // namespace holva::testing
