#include "dialogue/commands.h"

#include <gtest/gtest.h>

#include "core/cp437.h"
#include "dialogue/challenge.h"
#include "dialogue/neighbour_decision.h"
#include "station_fixture.h"

namespace holva {
namespace {

// The neighbour list holds an accepted neighbour, an empty line, a pending station and a comment
// that mentions the same callsign, so a decision has to pick the right line from similar ones.
class CommandsTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig(neighbours_);
  }
  // The result of RunCommand, or the exit status when the run ended.
  std::pair<bool, std::optional<int>> Command(const std::string& word,
                                              const std::string& decision = "") {
    // The word is the fifth parameter and the decision the sixth, which is where RunCommand reads
    // them.
    RunContext run = LoadedRun({"OH2OP", "2", "", "", word, decision});
    bool accepted = false;
    // When the run ends inside RunCommand, nothing is assigned and accepted stays false; only the
    // exit status tells what happened.
    const auto ended = RunStep([&] { accepted = RunCommand(run); });
    return {accepted, ended};
  }
  const std::vector<std::string> neighbours_ = {
      testing::kNeighbourAaa,
      "",
      "#OH2NEW  7 61 3 40 12   UUSI ASEMA ! ",
      "#comment OH2NEW",
  };
};

TEST_F(CommandsTest, WordsThatNameNoCommandAreRefusedSilently) {
  // "a1" and "x " fail on their length, "I" is the letter after the last command, and "OK" is a
  // decision only as the sixth parameter.
  for (const std::string word : {"AB", "a1", "OK", "", "I", "x ", "?"}) {
    const auto [accepted, ended] = Command(word);
    EXPECT_FALSE(accepted) << word;
    EXPECT_FALSE(ended.has_value()) << word;
  }
  EXPECT_FALSE(Exists("HOLVA.LOG"));
  EXPECT_EQ(TakeConsole(), "");
}

TEST_F(CommandsTest, XIsAcceptedAndDoesNothingElse) {
  for (const std::string word : {"x", "X"}) EXPECT_TRUE(Command(word).first);
  EXPECT_FALSE(Exists("HOLVA.LOG"));
}

TEST_F(CommandsTest, EitherCaseRunsTheCommandAndLogsTheCapital) {
  for (const std::string word : {"a", "A"}) {
    // Each pass starts without a log, so the comparison sees the entries of one command.
    std::remove("HOLVA.LOG");
    EXPECT_TRUE(Command(word).first);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"       OH2OP antoi komennnon: A",
                                                    "Huom!  HOLVA alustettu"}));
  }
  std::remove("HOLVA.LOG");
  WriteFile("HOLVA.MOD", "HAM\r\n");
  EXPECT_TRUE(Command("g").first);
  // The command is logged before its action runs, so its entry is the first, whatever the action
  // adds.
  EXPECT_EQ(LogTexts().front(), "       OH2OP antoi komennnon: G");
}

TEST_F(CommandsTest, ECountryWideIsStoredAndASecondChallengeIssued) {
  const auto [accepted, ended] = Command("e");
  // The challenge ends the run with status 1, so RunCommand never returns a result here.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(ReadFile("HYSHYS.HYS"), "E\r\n");
  // Only the callsign and the number after it are compared; the positions of the challenge follow
  // them.
  EXPECT_EQ(ReadFile("ABCDEF.XXX").substr(0, 8), "OH2OP 2 ");
  EXPECT_EQ(TakeConsole().substr(0, 8), "HOLVA > ");
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{"       OH2OP antoi komennnon: E",
                                      Cp437("       OH2OP käynnisti HOLVA:in.").str()}));
}

TEST_F(CommandsTest, AcceptingAPendingStationMakesItANeighbourAndSendsAChallenge) {
  const auto [accepted, ended] = Command("OH2NEW", "OK");
  EXPECT_FALSE(accepted) << "a decision is no command";
  EXPECT_FALSE(ended.has_value());
  const std::string mail = ReadFile("MAIL.IN");
  // The positions are drawn during the call, so the test cuts them out of the mail: "Securite B "
  // is 11 characters long, and they reach from there to the next " Securite B". The same text must
  // then stand in the station's line of HOLVA.SYS.
  const std::size_t from = mail.find("Securite B ") + 11;
  const std::string positions = mail.substr(from, mail.find(" Securite B", from) - from);
  EXPECT_EQ(mail, testing::StationBlock("OH2NEW", "Securite B " + positions + " Securite B"));
  // Without its '#' the pending line is 36 characters long. The first 22 stay, the positions and
  // 27 blanks follow, and nothing is left from column 37 on.
  EXPECT_EQ(ReadFile("HOLVA.SYS"),
            testing::SampleConfig(
                {neighbours_[0], "", "OH2NEW  7 61 3 40 12  " + positions + std::string(27, ' '),
                 "#comment OH2NEW"},
                ""));
}

TEST_F(CommandsTest, RejectingRemovesTheStationsLinesAndKeepsEveryOther) {
  Command("OH2NEW", "NIL");
  EXPECT_FALSE(Exists("MAIL.IN"));
  // The comment line stays, because the text between its '#' and the first blank is "comment", not
  // the callsign.
  EXPECT_EQ(ReadFile("HOLVA.SYS"),
            testing::SampleConfig({neighbours_[0], "", "#comment OH2NEW"}, ""));
}

TEST_F(CommandsTest, ADecisionNeverTouchesTheSettings) {
  // "H2RAV" is the text from column 2 of setting 1: the settings are not
  // the station lines that a decision looks at.
  const std::string before = ReadFile("HOLVA.SYS");
  Command("H2RAV", "NIL");
  Command("H2RAV", "OK");
  EXPECT_EQ(ReadFile("HOLVA.SYS"), before);
  EXPECT_FALSE(Exists("MAIL.IN"));
}

TEST_F(CommandsTest, ADecisionForACallsignWithoutALineRewritesTheSameLines) {
  const std::string before = ReadFile("HOLVA.SYS");
  Command("OH2XXX", "OK");
  // No line carries this callsign, so the rewrite keeps each one and commits the same text.
  EXPECT_EQ(ReadFile("HOLVA.SYS"), before);
  EXPECT_FALSE(Exists("HUUHAA.HUU"));
}

TEST(AcceptedEntry, TheOldColumns23To36GiveWayToTheNewPositions) {
  // With the '#' gone, "12" ends at column 19 and "tail" begins at column 37: the first 22 columns
  // and the tail survive, and the text between them is replaced.
  EXPECT_EQ(AcceptedEntry("#OH2AB  7 61 3 40 12    UUSI ASEMA ! tail", "1 2 3 4 5").str(),
            "OH2AB  7 61 3 40 12   1 2 3 4 5" + std::string(27, ' ') + "tail");
  // A short line is not padded to 22 columns, so the positions follow the callsign directly.
  EXPECT_EQ(AcceptedEntry("#OH2AB", "1 2 3 4 5").str(), "OH2AB1 2 3 4 5" + std::string(27, ' '));
  EXPECT_EQ(PendingCallsign("#OH2AB  x").str(), "OH2AB");
  // Here the first blank is at column 2, which leaves no character for a callsign; the next line
  // has no blank at all, which gives an empty callsign too.
  EXPECT_EQ(PendingCallsign("# x").str(), "");
  EXPECT_EQ(PendingCallsign("#nospace").str(), "");
}

// Command C holds the import file before the alarms go out, so they go
// into a new import file and leave at once; command G gives the held mail
// back before the all-clear, which follows it.
TEST_F(CommandsTest, TheHoldComesBeforeTheAlarmsAndTheReleaseBeforeTheAllClear) {
  WriteFile("MAIL.IN", "waiting\r\n");
  Command("C");
  EXPECT_EQ(ReadFile("MAIL.$$$"), "waiting\r\n");
  // A search backwards from position 0 can match only at the start, so the result 0 means that the
  // file begins with this text.
  EXPECT_EQ(ReadFile("MAIL.IN").rfind("SP HOLVA @ OH2AAA < OH2RAV\r\n", 0), 0u);
  // Fresh mail replaces the alarms, so the next check can tell the order: newer mail, held mail,
  // all-clear.
  WriteFile("MAIL.IN", "new\r\n");
  Command("G");
  EXPECT_EQ(ReadFile("MAIL.IN").rfind("new\r\nwaiting\r\nSP HOLVA @ OH2AAA < OH2RAV\r\n", 0), 0u);
}

// A command word that is also the callsign of a pending station: the
// command runs first, then the decision.
TEST_F(CommandsTest, ADecisionIsMadeAfterTheCommandItsWordNames) {
  WriteConfig({testing::kNeighbourAaa, "#A 1 2 3 4 5   UUSI ASEMA ! "});
  Command("A", "OK");
  const std::string mail = ReadFile("MAIL.IN");
  EXPECT_LT(mail.find("Securite A "), mail.find("Securite B ")) << mail;
  // A was not yet a neighbour when the command made its offers, so the one message to it comes
  // from the decision. The first and the last match are then the same.
  EXPECT_EQ(mail.find("SP HOLVA @ A "), mail.rfind("SP HOLVA @ A "))
      << "one message to A: " << mail;
}

class ConfirmTest : public CommandsTest {
 protected:
  std::optional<int> Confirm(const std::string& answer) {
    RunContext run = LoadedRun({"OH2OP", "3", "", "", answer});
    return RunStep([&] { ConfirmPendingCommand(run); });
  }
  std::string RightAnswer() {
    const std::string file = ReadFile("ABCDEF.XXX");
    const auto challenge =
        ParseAnswerFileLine(String255::FromBytes(file.substr(6, file.find('\r') - 6)));
    return testing::SecretCharacters(2, challenge->positions);
  }
};

TEST_F(ConfirmTest, WithoutAPendingCommandNothingHappensAndTheChallengeStays) {
  WriteFile("ABCDEF.XXX", "OH2OP 2 1 2 3 4 5\r\n");
  EXPECT_EQ(Confirm("xxxxx"), std::nullopt);
  EXPECT_TRUE(Exists("ABCDEF.XXX"));
  EXPECT_FALSE(Exists("HOLVA.LOG"));
  EXPECT_EQ(TakeConsole(), "");
}

TEST_F(ConfirmTest, AWrongAnswerCancelsThePendingCommandForGood) {
  Command("H");
  // Discards the output of the challenge, so the last check sees that of the answer alone.
  TakeConsole();
  EXPECT_EQ(Confirm("wrong"), std::nullopt);
  EXPECT_FALSE(Exists("HYSHYS.HYS"));
  EXPECT_FALSE(Exists("ABCDEF.XXX"));
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(TakeConsole(), "You didn't say the magic word.. a-a-a!\r\n");
}

TEST_F(ConfirmTest, ARightAnswerCarriesOutTheCountryWideAllClear) {
  WriteFile("HOLVA.MOD", "HAM\r\n");
  WriteFile("MAIL.$$$", "held\r\n");
  Command("H");
  const std::string answer = RightAnswer();
  // The entries so far belong to the command H; without them the log shows the confirmation only.
  std::remove("HOLVA.LOG");
  EXPECT_EQ(Confirm(answer), std::nullopt);
  // The entries follow the order of the steps: answer, release, all-clear, switch. The station is
  // already in HAM mode, so the switch logs an error, but the held mail has been returned and the
  // all-clear sent by then.
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                            "       OH2OP antoi oikean salasanan.",
                            "       MAIL.IN palautettu",
                            Cp437("       G tyypin sanoma lähetetty OH2AAA:lle.").str(),
                            "Virhe! Boksi ei ollut RAVA-tilassa.",
                        }));
  EXPECT_EQ(ReadFile("MAIL.IN").substr(0, 6), "held\r\n");
  EXPECT_EQ(ReadFile("SALA.SAN"), testing::SamplePasswordFile(2));
}

// The pending command goes before the answer is looked at: even an answer
// call that finds no challenge cancels it.
TEST_F(ConfirmTest, ThePendingCommandIsGoneBeforeTheAnswerIsChecked) {
  WriteFile("HYSHYS.HYS", "E\r\n");
  EXPECT_EQ(Confirm("xxxxx"), 2) << "no challenge outstanding";
  TakeConsole();
  // The run ended while the answer was being checked, so the file must have been erased before
  // that.
  EXPECT_FALSE(Exists("HYSHYS.HYS"));
}

// A confirmed E holds the import file before the country-wide alarm goes out.
TEST_F(ConfirmTest, AConfirmedCountryWideAlarmGoesOutAfterTheHold) {
  WriteFile("MAIL.IN", "waiting\r\n");
  Command("E");
  EXPECT_EQ(Confirm(RightAnswer()), std::nullopt);
  EXPECT_EQ(ReadFile("MAIL.$$$"), "waiting\r\n");
  EXPECT_EQ(ReadFile("MAIL.IN").rfind("SP HOLVA @ OH2AAA < OH2RAV\r\nOH2RAV\r\nSecurite D ", 0),
            0u);
}

TEST_F(ConfirmTest, APendingLetterOtherThanEOrHDoesNothing) {
  WriteFile("HYSHYS.HYS", "e\r\n");
  WriteFile("ABCDEF.XXX", "OH2OP 2 1 2 3 4 5\r\n");
  const std::string answer = testing::SecretCharacters(2, {1, 2, 3, 4, 5});
  EXPECT_EQ(Confirm(answer), std::nullopt);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"       OH2OP antoi oikean salasanan."});
  EXPECT_FALSE(Exists("HYSHYS.HYS"));
}

}  // namespace
}  // namespace holva
