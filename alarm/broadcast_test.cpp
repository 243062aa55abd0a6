/*
 * Drives the alarm broadcast from files on disk to files on disk. A test writes the neighbour list
 * and, where it matters, the password file, calls the fixture's Broadcast with a command letter,
 * and then compares MAIL.IN, the console, the log and SALA.SAN byte for byte. Files outlive a
 * broadcast within a test, so input has to be written before the call, and a test that broadcasts
 * twice removes the mail or the log in between when it wants to see the second result alone.
 */
#include "alarm/broadcast.h"

#include <gtest/gtest.h>

#include <map>

#include "alarm/station_messages.h"
#include "core/cp437.h"
#include "mode/mode_switch.h"
#include "station_fixture.h"

namespace holva {
namespace {

// Takes the positions in the order the entry lists them, so that an expectation shows the numbers
// from the neighbour list instead of the secret's characters.
String255 Answer(std::initializer_list<int> positions) {
  return String255::FromBytes(testing::SecretCharacters(3, positions));
}

class BroadcastTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    // OH2BB and its 17 blanks fill columns 1 to 22, so its received positions are blank and 21
    // starts the sent ones in column 23. OH2CC has 77 in column 8. The comment and the empty line
    // must be passed over in silence.
    WriteConfig({testing::kNeighbourAaa, "#comment",
                 "OH2BB" + std::string(17, ' ') + "21 22 23 24 25", "",
                 "OH2CC  77 1 2 3 4     31 32 33 34 35"});
    WriteFile("HOLVA.MOD", "RAVA\r\n");  // a switch to rescue mode says so and returns
  }
  // The broadcast as the commands use it, by the letters of the
  // broadcasts: C (command C) and D (a confirmed E) are followed by the
  // switch to rescue mode; H (command D), E (G) and G (a confirmed H) send
  // the same kinds of message without it here.
  std::optional<int> Broadcast(const std::string& letter) {
    // Loaded afresh for each broadcast because the run holds the password lines as they were read:
    // once a country-wide broadcast has stepped the index in SALA.SAN, an earlier run would still
    // pick the old code word.
    const RunContext run = LoadedRun({"OH2OP", "2"});
    // The enum needs its namespace here, since the member function of the same name hides it
    // inside the class.
    const std::map<std::string, holva::Broadcast> kinds = {
        {"C", holva::Broadcast::kRegionalAlarm},
        {"H", holva::Broadcast::kRegionalAlarm},
        {"E", holva::Broadcast::kRegionalAllClear},
        {"D", holva::Broadcast::kCountryWideAlarm},
        {"G", holva::Broadcast::kCountryWideAllClear}};
    // Yields nothing when the step runs to its end, and the exit code when a fatal stop cuts it
    // short.
    return RunStep([&] {
      BroadcastAlarm(run, kinds.at(letter));
      if (letter == "C" || letter == "D") SwitchMode(run, ModeTarget::kRescue);
    });
  }
  // The callsign is cut from the entry at a fixed width of six, so OH2BB brings a blank along
  // before its case ending. The last line break is the empty line that closes the report.
  const std::string missingLines_ =
      Cp437(
          "Virhe! HOLVA.SYS:stä puuttuu saatu rivi OH2BB :n kohdalta.\r\n       Hälytys OH2BB :lle "
          "ei onnistu, muille kyllä!\r\n\r\n")
          .str();
};

// OH2BB lacks received positions and is reported, yet the loop goes on to OH2CC. Mail and log both
// keep the order of the list.
TEST_F(BroadcastTest, ARegionalAlarmGoesToEveryEntryWithReceivedPositions) {
  EXPECT_EQ(Broadcast("C"), std::nullopt);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock("OH2AAA",
                                  "Securite C " + Answer({1, 2, 3, 4, 5}).str() + " Securite C") +
                testing::StationBlock(
                    "OH2CC", "Securite C " + Answer({77, 1, 2, 3, 4}).str() + " Securite C"));
  EXPECT_EQ(TakeConsole(), missingLines_ + "HUOMIO! Boksi on jo RAVA-tilassa!\r\n");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            Cp437("       C tyypin sanoma lähetetty OH2AAA:lle.").str(),
                            Cp437("       Virhe! Ei saatua riviä HOLVA.SYS:ssä OH2BB :lta").str(),
                            Cp437("       C tyypin sanoma lähetetty OH2CC:lle.").str(),
                            Cp437("Huom!  Boksi oli jo RAVA-tilassa hälytettäessä.").str(),
                        }));
}

TEST_F(BroadcastTest, AddingNeighboursSendsTheSameWithoutASwitch) {
  EXPECT_EQ(Broadcast("H"), std::nullopt);
  const std::string mail = ReadFile("MAIL.IN");
  std::remove("MAIL.IN");
  const std::vector<std::string> log = LogTexts();
  // Two sent lines and the report on OH2BB make three; the mode switch would add a fourth.
  EXPECT_EQ(log.size(), 3u) << "no switch after the messages";
  EXPECT_EQ(log[0], Cp437("       C tyypin sanoma lähetetty OH2AAA:lle.").str());
  std::remove("HOLVA.LOG");
  Broadcast("C");
  EXPECT_EQ(ReadFile("MAIL.IN"), mail);
}

TEST_F(BroadcastTest, TheRegionalAllClearCarriesTheAnswerAfterQumAlue) {
  EXPECT_EQ(Broadcast("E"), std::nullopt);
  EXPECT_EQ(
      ReadFile("MAIL.IN"),
      testing::StationBlock("OH2AAA", "QUM Alue " + Answer({1, 2, 3, 4, 5}).str() + " QUM Alue") +
          testing::StationBlock("OH2CC",
                                "QUM Alue " + Answer({77, 1, 2, 3, 4}).str() + " QUM Alue"));
  EXPECT_EQ(LogTexts().back(), Cp437("       E tyypin sanoma lähetetty OH2CC:lle.").str());
}

// The answer starts empty and is kept from entry to entry. OH2ZZ cannot be read and gets the empty
// one, OH2AAA sets it, and OH2YY, unreadable again, repeats the answer of OH2AAA.
TEST_F(BroadcastTest, AnUnreadableEntryGetsTheAnswerCarriedOverOrNone) {
  WriteConfig({"OH2ZZ  x y z q w", "OH2AAA 1 2 3 4 5", "OH2YY  junk here"});
  EXPECT_EQ(Broadcast("C"), std::nullopt);
  const std::string answer = testing::SecretCharacters(3, {1, 2, 3, 4, 5});
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock("OH2ZZ", "Securite C  Securite C") +
                testing::StationBlock("OH2AAA", "Securite C " + answer + " Securite C") +
                testing::StationBlock("OH2YY", "Securite C " + answer + " Securite C"));
}

// The received positions are columns 8 to 21 and nothing beyond: an
// entry of exactly 14 characters with those columns blank has none, and a
// character in column 22, which parts them from the sent positions, is not
// one of them.
TEST_F(BroadcastTest, TheReceivedPositionsAreColumnsEightToTwentyOne) {
  // OH2DD with nine blanks is 14 characters, the shortest entry that can count as having no
  // positions. In the other entry 10 to 50 fill columns 8 to 21 and the 7 stands in column 22;
  // reading it too would turn 50 into 507.
  WriteConfig({"OH2DD" + std::string(9, ' '), "OH2EE  10 20 30 40 507"});
  EXPECT_EQ(Broadcast("H"), std::nullopt);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock(
                "OH2EE", "Securite C " + Answer({10, 20, 30, 40, 50}).str() + " Securite C"));
  EXPECT_EQ(LogTexts().front(),
            Cp437("       Virhe! Ei saatua riviä HOLVA.SYS:ssä OH2DD :lta").str());
}

// With an empty answer the alarm has two blanks between its keywords but the all-clear three, so
// the two bodies cannot share one plain concatenation.
TEST(RegionalBodies, AnEmptyAnswerKeepsTheForm) {
  EXPECT_EQ(RegionalAlarmBody("").str(), "Securite C  Securite C");
  EXPECT_EQ(RegionalAllClearBody("").str(), "QUM Alue   QUM Alue");
  EXPECT_EQ(RegionalAlarmBody("ABCDE").str(), "Securite C ABCDE Securite C");
  EXPECT_EQ(RegionalAllClearBody("ABCDE").str(), "QUM Alue ABCDE QUM Alue");
}

// The code word is read once before the loop, so all three neighbours get word 5, OH2BB included.
// The index steps after the mail is committed: (5 + 6) % 5 = 1.
TEST_F(BroadcastTest, ACountryWideAlarmCarriesOneCodeWordAndAdvancesTheIndex) {
  WriteFile("SALA.SAN", testing::SamplePasswordFile(5));
  EXPECT_EQ(Broadcast("D"), std::nullopt);
  const std::string body = "Securite D " + testing::CodeWord(5) + " Securite D";
  EXPECT_EQ(ReadFile("MAIL.IN"), testing::StationBlock("OH2AAA", body) +
                                     testing::StationBlock("OH2BB", body) +
                                     testing::StationBlock("OH2CC", body));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(1));
  EXPECT_EQ(TakeConsole(), "HUOMIO! Boksi on jo RAVA-tilassa!\r\n")
      << "country-wide messages need no received positions";
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            Cp437("       D tyypin sanoma lähetetty OH2AAA:lle.").str(),
                            Cp437("       D tyypin sanoma lähetetty OH2BB:lle.").str(),
                            Cp437("       D tyypin sanoma lähetetty OH2CC:lle.").str(),
                            Cp437("Huom!  Boksi oli jo RAVA-tilassa hälytettäessä.").str(),
                        }));
}

TEST_F(BroadcastTest, TheCountryWideAllClearAdvancesWithoutASwitch) {
  EXPECT_EQ(Broadcast("G"), std::nullopt);
  const std::string body = "QUM Maa " + testing::CodeWord(1) + " QUM Maa";
  EXPECT_EQ(ReadFile("MAIL.IN"), testing::StationBlock("OH2AAA", body) +
                                     testing::StationBlock("OH2BB", body) +
                                     testing::StationBlock("OH2CC", body));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(2));
  EXPECT_EQ(LogTexts().size(), 3u);
}

TEST_F(BroadcastTest, ACodeIndexOutsideOneToFiveSendsNoCodeWord) {
  std::string passwords = testing::SamplePasswordFile();
  // Searched from the end, so that the index line is hit and not an earlier line that happens to
  // end in 1.
  passwords.replace(passwords.rfind("1\r\n"), 3, "0\r\n");
  WriteFile("SALA.SAN", passwords);
  EXPECT_EQ(Broadcast("D"), std::nullopt);
  const std::string error =
      Cp437("Virhe! Salasanatiedoston koodi-indeksi ei ole välillä 1-5.").str();
  EXPECT_FALSE(Exists("MAIL.IN"));
  // Stepping would have turned 0 into 1, so the unchanged file proves that the index is left alone
  // when no code word was found.
  EXPECT_EQ(ReadFile("SALA.SAN"), passwords);
  EXPECT_EQ(TakeConsole(), error + "\r\nHUOMIO! Boksi on jo RAVA-tilassa!\r\n");
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{
                error, Cp437("Huom!  Boksi oli jo RAVA-tilassa hälytettäessä.").str()}));
}

// The index steps because a code word was found, not because a message went out: with no
// neighbours at all it still moves from 1 to 2.
TEST_F(BroadcastTest, AListWithoutEntriesStillSwitchesAndAdvances) {
  WriteConfig({"#nothing but comments"});
  EXPECT_EQ(Broadcast("D"), std::nullopt);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(2));
  EXPECT_EQ(LogTexts().size(), 1u);  // the switch's notice
  std::remove("HOLVA.LOG");
  EXPECT_EQ(Broadcast("G"), std::nullopt);
  EXPECT_FALSE(Exists("HOLVA.LOG")) << "G never switches";
}

TEST_F(BroadcastTest, ALineThatNamesNoStationGetsNothingAndNoSentLine) {
  // The first line begins with a blank and the second has none, so neither yields text before a
  // first blank. OH2NOBLANK is also shorter than 14 characters, which keeps it from being reported
  // for missing positions.
  WriteConfig({" OH2LED 1 2 3 4 5", "OH2NOBLANK"});
  EXPECT_EQ(Broadcast("H"), std::nullopt);
  EXPECT_EQ(Broadcast("G"), std::nullopt);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_FALSE(Exists("HOLVA.LOG"));
}

// The seven settings are never taken for neighbours, also when they hold a
// blank (a directory or a file with a space in its name).
TEST_F(BroadcastTest, TheSettingLinesGetNoMessage) {
  std::vector<std::string> lines = testing::SampleSettings("host dir/INIT");
  // This is the setting right before the first neighbour. If the skip stopped one line short, the
  // text before its blank would be taken for a station called event.
  lines.back() = "event log.txt";
  lines.push_back(testing::kNeighbourAaa);
  WriteFile("HOLVA.SYS", testing::DosLines(lines));
  EXPECT_EQ(Broadcast("G"), std::nullopt);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock("OH2AAA", "QUM Maa " + testing::CodeWord(1) + " QUM Maa"));
}

}  // namespace
}  // namespace holva
