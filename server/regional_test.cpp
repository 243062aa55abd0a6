/*
 * Puts regional alarms and all-clears through their handlers on a station made of real files, then
 * compares HOLVA.SYS, the mail, the log and the mode word with what the outcome must leave. The
 * fixture writes a station in normal mode, and the tests that need rescue mode change its files
 * before the call. A challenge is drawn anew for each accepted message, so the tests read it back
 * from the reply in MAIL.IN and look for the same text in the sender's entry. A handler that
 * restarts the station gives kRestartStatus, one that returns gives nullopt.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sim_control.h"

#include <sstream>

#include "core/cp437.h"
#include "host_station.h"
#include "server/handlers.h"

namespace holva {
namespace {

using platform::sim::kRestartStatus;

const std::string kEntry = testing::kNeighbourAaa;
// The answer is made from the sent positions of the first entry, 11 to 15, not from the 1 to 5
// that stand before them.
const std::string kRightAnswer = testing::SecretCharacters(3, {11, 12, 13, 14, 15});

class RegionalTest : public testing::HostStationTest {
 protected:
  void SetUp() override {
    HostStationTest::SetUp();
    // The entries differ on purpose: a full one, a callsign of five characters, one without sent
    // positions and one without any blank. NeighbourLine counts them from 1 in this order.
    WriteConfig({kEntry, "OH2AB  9 9 9 9 9      21 22 23 24 25", "OH2CC  1 2 3 4 5", "OH2DD"});
    NormalModeFiles();
    WriteFile("MAIL.IN", "waiting mail\r\n");
  }
  // The line must be laid out by columns: "Securite C " takes 11, so the answer fills columns 12
  // to 16, where the alarm's rule looks for it.
  std::optional<int> Alarm(const std::string& sender, const std::string& line) {
    const RunContext run = LoadedRun({"recv.msg"});
    return RunStep([&] {
      HandleRegionalAlarm(run, String255::FromBytes(sender), String255::FromBytes(line));
    });
  }
  // "QUM Alue " takes 9 columns, so an all-clear's answer fills columns 10 to 14.
  std::optional<int> AllClear(const std::string& sender, const std::string& line) {
    const RunContext run = LoadedRun({"recv.msg"});
    return RunStep([&] {
      HandleRegionalAllClear(run, String255::FromBytes(sender), String255::FromBytes(line));
    });
  }
  // Reads past the seven setting lines to neighbour k: k = 1 stops at the eighth line. The last
  // character is cut because getline leaves the carriage return. Past the end of the file the line
  // is empty, size() - 1 wraps to the largest value and substr still gives an empty string, which
  // the test of a dropped entry relies on.
  std::string NeighbourLine(int k) const {
    std::istringstream config(ReadFile("HOLVA.SYS"));
    std::string line;
    for (int i = 0; i < 7 + k && std::getline(config, line);) ++i;
    return line.substr(0, line.size() - 1);
  }
  // Takes what stands between the opening and the closing "Securite B"; 11 is the length of
  // "Securite B " with its blank. It needs a reply in MAIL.IN, so call it only after an accepted
  // message.
  std::string ReplyChallenge() const {
    const std::string mail = ReadFile("MAIL.IN");
    const std::size_t from = mail.find("Securite B ") + 11;
    return mail.substr(from, mail.find(" Securite B", from) - from);
  }
};

TEST_F(RegionalTest, ARightAlarmHoldsRepliesRenewsTheChallengeAndSwitches) {
  EXPECT_EQ(Alarm("OH2AAA", "Securite C " + kRightAnswer + " Securite C"), kRestartStatus);
  const std::string challenge = ReplyChallenge();
  // The waiting mail was moved to MAIL.$$$ before the reply was written, so the reply stands alone
  // in the new MAIL.IN.
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock("OH2AAA", "Securite B " + challenge + " Securite B"));
  EXPECT_EQ(ReadFile("MAIL.$$$"), "waiting mail\r\n");
  EXPECT_EQ(NeighbourLine(1), "OH2AAA 1 2 3 4 5      " + challenge + std::string(16, ' '));
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "       C tyypin sanoma OH2AAA:lta",
                            "       MAIL.IN talletettu",
                            "       B tyypin sanoma lahetetty OH2AAA:lle",
                            "Huom!  Boksi siirtyi RAVA-tilaan",
                        }));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  EXPECT_FALSE(Exists("HUUHAA.HUU"));
}

TEST_F(RegionalTest, AWrongAlarmIsOnlyLogged) {
  const std::string before = ReadFile("HOLVA.SYS");
  // The second line moves the answer so that columns 12 to 16 hold a blank and its first four
  // characters; the third ends at column 15. Both show that the five columns are compared exactly,
  // without trimming.
  const std::string wrong[] = {
      "Securite C XXXXX Securite C",
      "Securite C  " + kRightAnswer + " Securite C",  // one column off
      "Securite C " + kRightAnswer.substr(0, 4),
  };
  for (const std::string& line : wrong) {
    // The log grows from one alarm to the next, so without this the second round would find two
    // lines where one is expected.
    std::remove("HOLVA.LOG");
    std::remove("HOLVA.NRO");  // one wrong answer each, not three in a row
    EXPECT_EQ(Alarm("OH2AAA", line), std::nullopt);
    EXPECT_EQ(LogTexts(),
              std::vector<std::string>{
                  Cp437("Huom!  C tyypin sanoma väärällä salasanalla OH2AAA:lta").str()});
    EXPECT_EQ(ReadFile("HOLVA.SYS"), before);
    EXPECT_EQ(ReadFile("MAIL.IN"), "waiting mail\r\n");
    EXPECT_FALSE(Exists("HUUHAA.HUU"));
  }
}

// A right answer is never refused, however many wrong ones came before;
// the sysop hears of wrong answers in a row at 3, 10, 30, ...
TEST_F(RegionalTest, WrongAnswersInARowAreCountedAndReportedToTheSysop) {
  const std::string notice = "Asemalta OH2AAA on tullut 3 C tyypin sanomaa";
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(Alarm("OH2AAA", "Securite C XXXXX Securite C"), std::nullopt) << k;
    const std::string mail = ReadFile("MAIL.IN");
    // Nothing empties MAIL.IN between the rounds, so the notice written at the third answer is
    // still found at the fourth to the tenth.
    EXPECT_EQ(mail.find(notice) != std::string::npos, k >= 3) << k;
  }
  const std::string mail = ReadFile("MAIL.IN");
  EXPECT_NE(mail.find("Asemalta OH2AAA on tullut 10 C tyypin sanomaa"), std::string::npos);
  EXPECT_EQ(mail.find("on tullut 4 C"), std::string::npos) << "not at every wrong answer";
  const std::vector<std::string> log = LogTexts();
  EXPECT_NE(
      std::find(
          log.begin(), log.end(),
          Cp437("Huom!  OH2AAA:lta 10 väärää vastausta peräkkäin, sysopille ilmoitettu.").str()),
      log.end());
  // The wrong answers left the entry's challenge unspent, so the first right answer still fits it.
  EXPECT_EQ(Alarm("OH2AAA", "Securite C " + kRightAnswer + " Securite C"), kRestartStatus);
  EXPECT_EQ(ReadFile("HOLVA.NRO").find("wrong="), std::string::npos) << "the count goes back";
}

TEST_F(RegionalTest, TheSameAlarmHandedOverTwiceIsWrongTheSecondTime) {
  const std::string line = "Securite C " + kRightAnswer + " Securite C";
  EXPECT_EQ(Alarm("OH2AAA", line), kRestartStatus);
  // The first alarm left the station in rescue mode, where even an accepted alarm returns without
  // a restart. Normal mode is put back so that nullopt does not come from the mode.
  WriteFile("HOLVA.MOD", "HAM\r\n");
  std::remove("HOLVA.LOG");
  EXPECT_EQ(Alarm("OH2AAA", line), std::nullopt);
  EXPECT_EQ(LogTexts().back(),
            Cp437("Huom!  C tyypin sanoma väärällä salasanalla OH2AAA:lta").str());
}

TEST_F(RegionalTest, StrangersAndEntriesWithoutAChallengeGetNothing) {
  const std::string before = ReadFile("HOLVA.SYS");
  EXPECT_EQ(Alarm("OH2ZZZ", "Securite C " + kRightAnswer + " Securite C"), std::nullopt);
  EXPECT_FALSE(Exists("HOLVA.LOG"));
  EXPECT_EQ(Alarm("OH2RAV", "Securite C " + kRightAnswer + " Securite C"), std::nullopt);
  EXPECT_FALSE(Exists("HOLVA.LOG")) << "a setting is no neighbour entry";
  EXPECT_EQ(Alarm("OH2DD", "Securite C     Securite C"), std::nullopt);
  EXPECT_FALSE(Exists("HOLVA.LOG")) << "a line without a blank names no station";
  // OH2CC has an entry that names it, so the message gets as far as the answer check. Without sent
  // positions no answer can be right, and this is the one case here that is logged.
  EXPECT_EQ(Alarm("OH2CC", "Securite C     Securite C"), std::nullopt);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{
                            Cp437("Huom!  C tyypin sanoma väärällä salasanalla OH2CC:lta").str()});
  EXPECT_EQ(ReadFile("HOLVA.SYS"), before);
}

TEST_F(RegionalTest, TheReplyToAFiveCharacterCallsignKeepsTheFieldsBlank) {
  EXPECT_EQ(Alarm("OH2AB", "Securite C " + testing::SecretCharacters(3, {21, 22, 23, 24, 25}) +
                               " Securite C"),
            kRestartStatus);
  // The reply is addressed with all six columns of the callsign field: "OH2AB" and its blank, then
  // the blank before "<". The 28 characters are that first line with its line end.
  EXPECT_EQ(ReadFile("MAIL.IN").substr(0, 28), "SP HOLVA @ OH2AB  < OH2RAV\r\n");
}

TEST_F(RegionalTest, AnAlarmWhileAlreadyInRescueModeRenewsTheChallengeAndEndsNormally) {
  RescueModeFiles();
  EXPECT_EQ(Alarm("OH2AAA", "Securite C " + kRightAnswer + " Securite C"), std::nullopt);
  // The answer is checked before the mode is looked at, so the challenge is spent and renewed
  // although no switch follows.
  EXPECT_EQ(NeighbourLine(1), "OH2AAA 1 2 3 4 5      " + ReplyChallenge() + std::string(16, ' '));
  EXPECT_EQ(LogTexts().back(), Cp437("Huom!  Boksi oli jo RAVA-tilassa hälytettäessä.").str());
}

// Two entries of one sender, the first answered rightly: the alarm keeps
// only the renewed one, the all-clear keeps the other as it was.
TEST_F(RegionalTest, ASecondEntryOfTheSenderIsDroppedByTheAlarmAndKeptByTheAllClear) {
  const std::string second = "OH2AAA 9 9 9 9 9      21 22 23 24 25";
  // One answer cannot fit both entries, as their sent positions differ. The first makes the
  // handler commit its copy, and the second then shows what becomes of a refused entry in a
  // committed copy.
  WriteConfig({kEntry, second});
  EXPECT_EQ(Alarm("OH2AAA", "Securite C " + kRightAnswer + " Securite C"), kRestartStatus);
  EXPECT_EQ(NeighbourLine(1).substr(0, 22), kEntry.substr(0, 22));
  EXPECT_EQ(NeighbourLine(2), "") << "the entry with the wrong answer is dropped";
  RescueModeFiles();
  // The alarm has renewed the first entry and dropped the second, so both are written again before
  // the same answer is used for the all-clear.
  WriteConfig({kEntry, second});
  EXPECT_EQ(AllClear("OH2AAA", "QUM Alue " + kRightAnswer + " QUM Alue"), kRestartStatus);
  EXPECT_EQ(NeighbourLine(1).substr(0, 22), kEntry.substr(0, 22));
  EXPECT_NE(NeighbourLine(1), kEntry) << "renewed";
  EXPECT_EQ(NeighbourLine(2), second) << "kept as it was";
}

TEST_F(RegionalTest, ARightAllClearRepliesReleasesAndReturnsToNormal) {
  RescueModeFiles();
  WriteFile("MAIL.$$$", "held mail\r\n");
  std::remove("MAIL.IN");
  EXPECT_EQ(AllClear("OH2AAA", "QUM Alue " + kRightAnswer + " QUM Alue"), kRestartStatus);
  const std::string challenge = ReplyChallenge();
  EXPECT_EQ(NeighbourLine(1), "OH2AAA 1 2 3 4 5      " + challenge);
  // The reply is written before the held mail is released, so it comes first and the held mail is
  // added after it. Writing it the other way round would break this order.
  EXPECT_EQ(ReadFile("MAIL.IN"), "SP HOLVA @ OH2AAA < OH2RAV\r\nOH2RAV\r\nSecurite B " + challenge +
                                     " Securite B\r\n/EX\r\nheld mail\r\n");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "       E tyypin sanoma OH2AAA:lta",
                            Cp437("       B tyypin sanoma lähetetty OH2AAA:lle").str(),
                            "       MAIL.IN palautettu",
                            "Huom!  Boksi siirtyi HAM-tilaan",
                        }));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
}

TEST_F(RegionalTest, AWrongAllClearRewritesTheSameLines) {
  const std::string before = ReadFile("HOLVA.SYS");
  EXPECT_EQ(AllClear("OH2AAA", "QUM Alue XXXXX QUM Alue"), std::nullopt);
  // The all-clear commits its copy even when the answer is wrong, so equal contents show that the
  // refused entry was kept in it and not left out.
  EXPECT_EQ(ReadFile("HOLVA.SYS"), before);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{
                            Cp437("Huom!  E tyypin sanoma väärällä salasanalla OH2AAA:lta").str()});
  EXPECT_FALSE(Exists("HUUHAA.HUU"));
}

TEST_F(RegionalTest, AnAllClearWhileInNormalModeRenewsTheChallengeAndSaysSo) {
  EXPECT_EQ(AllClear("OH2AAA", "QUM Alue " + kRightAnswer + " QUM Alue"), std::nullopt);
  EXPECT_EQ(LogTexts().back(), "Virhe! Boksi ei ollut RAVA-tilassa.");
  // Only columns 1 to 22 can be foretold; the challenge drawn anew follows them.
  EXPECT_EQ(NeighbourLine(1).substr(0, 22), "OH2AAA 1 2 3 4 5      ");
}

}  // namespace
}  // namespace holva
