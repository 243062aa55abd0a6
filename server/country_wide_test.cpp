/*
 * Checks country-wide alarms (type D) and all-clears (type F) by handing one message at a time to
 * its handler on a station's files. A message is accepted when the current code word stands at its
 * fixed column and the sender is in the neighbour table. The other neighbours then get a block in
 * MAIL.IN, the code index in SALA.SAN moves on, waiting mail is held or given back, and the mode
 * switch ends the run with the restart status. A refused message leaves the files alone. Since
 * acceptance uses up the code word, a test that sends several accepted messages must restore
 * SALA.SAN in between.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/sim_control.h"

#include "core/cp437.h"
#include "host_station.h"
#include "server/handlers.h"

namespace holva {
namespace {

using platform::sim::kRestartStatus;

class CountryWideTest : public testing::HostStationTest {
 protected:
  void SetUp() override {
    HostStationTest::SetUp();
    // The entries differ on purpose: OH2PEN is commented out, and OH2CCC has no blank after its
    // callsign, so neither gets a block. Tests that want OH2CCC as a target write it as "OH2CCC
    // 9".
    WriteConfig({"OH2AAA 1 2 3 4 5", "#OH2PEN pending", "OH2BBB 1 2 3 4 5", "OH2CCC"});
    NormalModeFiles();
  }
  // Gives the status with which the handler ended the run, or nullopt when it simply returned, as
  // it does on a refused message. Any type other than "D" selects the all-clear.
  std::optional<int> Receive(const std::string& sender, const std::string& line,
                             const char* type = "D") {
    const RunContext run = LoadedRun({"recv.msg"});
    const MessageHandler handler =
        std::string(type) == "D" ? HandleCountryWideAlarm : HandleCountryWideAllClear;
    return RunStep([&] { handler(run, String255::FromBytes(sender), String255::FromBytes(line)); });
  }
  // The code word must begin where the handler cuts it out: "Securite D " has 11 characters, so
  // column 12, and "QUM Maa " has 8, so column 9.
  const std::string alarm_ = "Securite D " + testing::CodeWord(1) + " Securite D";
  const std::string allClear_ = "QUM Maa " + testing::CodeWord(1) + " QUM Maa";
};

TEST_F(CountryWideTest, AnAcceptedAlarmIsForwardedToEveryOtherNeighbourAndSwitches) {
  WriteConfig({"OH2AAA 1 2 3 4 5", "#OH2PEN pending", "OH2BBB 1 2 3 4 5", "OH2CCC 9"});
  WriteFile("MAIL.IN", "waiting\r\n");
  EXPECT_EQ(Receive("OH2BBB", alarm_), kRestartStatus);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock("OH2AAA", alarm_) + testing::StationBlock("OH2CCC", alarm_));
  // The waiting mail is set aside before the blocks are written; in the other order the alarms
  // would be held back along with it.
  EXPECT_EQ(ReadFile("MAIL.$$$"), "waiting\r\n");
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(2));
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            Cp437("       D tyypin sanoma lähetetty OH2AAA:lle").str(),
                            Cp437("       D tyypin sanoma lähetetty OH2CCC:lle").str(),
                            "       MAIL.IN talletettu",
                            "Huom!  Boksi siirtyi RAVA-tilaan",
                        }));
}

TEST_F(CountryWideTest, AnAcceptedAllClearFollowsTheMailGivenBack) {
  RescueModeFiles();
  WriteConfig({"OH2AAA 1", "OH2BBB 2"});
  WriteFile("MAIL.IN", "new\r\n");
  WriteFile("MAIL.$$$", "held\r\n");
  EXPECT_EQ(Receive("OH2BBB", allClear_, "F"), kRestartStatus);
  // The held mail is added to MAIL.IN before the forwarded block, so the block stands last.
  EXPECT_EQ(ReadFile("MAIL.IN"), "new\r\nheld\r\n" + testing::StationBlock("OH2AAA", allClear_));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(LogTexts().front(), Cp437("       F tyypin sanoma lähetetty OH2AAA:lle").str());
}

TEST_F(CountryWideTest, AWrongCodeOrAStrangerChangesNothing) {
  const std::string before = ReadFile("HOLVA.SYS");
  // The code is always cut as 78 characters. A word of 77 takes in the blank after it, and a
  // second blank before the word shifts it by one column, so both fail. The last three carry the
  // right code but come from a pending station and from two callsigns that are not in the table.
  const std::pair<std::string, std::string> cases[] = {
      {"OH2BBB", "Securite D " + testing::CodeWord(2) + " Securite D"},
      {"OH2BBB", "Securite D " + testing::CodeWord(1).substr(0, 77) + " Securite D"},
      {"OH2BBB", "Securite D  " + testing::CodeWord(1) + " Securite D"},
      {"OH2PEN", alarm_},
      {"OH2ZZZ", alarm_},
      {"OH2RAV", alarm_},
  };
  for (const auto& [sender, line] : cases) {
    EXPECT_EQ(Receive(sender, line), std::nullopt) << sender << " " << line;
  }
  EXPECT_FALSE(Exists("HOLVA.LOG"));
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(1));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
}

TEST_F(CountryWideTest, AShortCodeWordInThePasswordFileNeverMatches) {
  std::string passwords = testing::SamplePasswordFile();
  passwords.replace(passwords.find(testing::CodeWord(1)), 78, testing::CodeWord(1).substr(0, 77));
  WriteFile("SALA.SAN", passwords);
  const std::string shortWord = testing::CodeWord(1).substr(0, 77);
  // Message and password file agree on the 77 characters, and still nothing is accepted.
  EXPECT_EQ(Receive("OH2BBB", "Securite D " + shortWord + " Securite D"), std::nullopt);
  EXPECT_EQ(ReadFile("SALA.SAN"), passwords);
}

TEST_F(CountryWideTest, TextAfterTheClosingKeywordStillMatches) {
  EXPECT_EQ(Receive("OH2BBB", alarm_ + " and more"), kRestartStatus);
  // The block is built anew from the 78 characters of the code, so " and more" is not passed on.
  EXPECT_EQ(ReadFile("MAIL.IN"), testing::StationBlock("OH2AAA", alarm_));
}

// With the sender as the only neighbour there is nobody to forward to, so no new MAIL.IN appears
// after the old one is held. The index and the mode must change all the same.
TEST_F(CountryWideTest, TheOnlyNeighbourAdvancesHoldsAndSwitchesWithoutBlocks) {
  WriteConfig({"OH2BBB 1"});
  WriteFile("MAIL.IN", "waiting\r\n");
  EXPECT_EQ(Receive("OH2BBB", alarm_), kRestartStatus);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(2));
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"       MAIL.IN talletettu",
                                                  "Huom!  Boksi siirtyi RAVA-tilaan"}));
}

// The blocks are written five targets at a time: seven targets, and five
// and ten, which fill their last write exactly.
TEST_F(CountryWideTest, MoreThanFiveTargetsAllGetTheirWholeBlockInOrder) {
  for (int neighbours : {8, 6, 11}) {
    std::vector<std::string> entries;
    std::string expected;
    for (int i = 1; i <= neighbours; ++i) {
      const std::string call = "OH2N" + std::to_string(i);
      entries.push_back(call + " 1 2 3 4 5");
      // OH2N4 is the sender and must not get its own alarm back.
      if (i != 4) expected += testing::StationBlock(call, alarm_);
    }
    WriteConfig(entries);
    // The round before moved the index to 2 and switched the mode; without these resets the same
    // alarm would be refused.
    WriteFile("SALA.SAN", testing::SamplePasswordFile());
    WriteFile("HOLVA.MOD", "HAM\r\n");
    NormalModeFiles();
    // Mail left from the round before would be held and add its own line to the log count below.
    std::remove("MAIL.IN");
    std::remove("HOLVA.LOG");
    EXPECT_EQ(Receive("OH2N4", alarm_), kRestartStatus) << neighbours;
    EXPECT_EQ(ReadFile("MAIL.IN"), expected) << neighbours;
    // A line for each target and the switch's.
    EXPECT_EQ(LogTexts().size(), static_cast<std::size_t>(neighbours)) << neighbours;
  }
}

TEST_F(CountryWideTest, TheTableEndsAtTheFirstEmptyLineAndAfterLineTwenty) {
  WriteConfig({"OH2AAA 1", "", "OH2BBB 1"});
  EXPECT_EQ(Receive("OH2BBB", alarm_), std::nullopt) << "OH2BBB is not in the table";
  std::vector<std::string> entries;
  // The seven setting lines come first, so each callsign carries the number of its line in the
  // file. The refused message from OH2L21 changes nothing, which leaves the code word valid for
  // OH2L20.
  for (int i = 8; i <= 21; ++i) entries.push_back("OH2L" + std::to_string(i) + " 1");
  WriteConfig(entries);
  EXPECT_EQ(Receive("OH2L21", alarm_), std::nullopt) << "line 21 is past the table";
  EXPECT_EQ(Receive("OH2L20", alarm_), kRestartStatus);
  EXPECT_EQ(ReadFile("MAIL.IN").find("OH2L21"), std::string::npos);
}

TEST_F(CountryWideTest, ACodeIndexOutsideOneToFiveAcceptsNothing) {
  std::string passwords = testing::SamplePasswordFile();
  // Searches from the end, because the index is the last such line and an earlier one might also
  // end in 1.
  passwords.replace(passwords.rfind("1\r\n"), 3, "0\r\n");
  WriteFile("SALA.SAN", passwords);
  // Index 0 would pick password file line 3, the answer source.
  EXPECT_EQ(Receive("OH2BBB", "Securite D " + testing::SampleSecretLine(3) + " Securite D"),
            std::nullopt);
  EXPECT_EQ(ReadFile("SALA.SAN"), passwords);
}

}  // namespace
}  // namespace holva
