#include "dialogue/challenge.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/cp437.h"
#include "station_fixture.h"

namespace holva {
namespace {

class ChallengeTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});
  }
  // Issues a challenge from the line and returns its positions.
  Positions Issue(int passwordLine) {
    const RunContext run = LoadedRun({"OH2OP", "0"});
    EXPECT_EQ(RunStep([&] { IssueChallenge(run, passwordLine); }), 1);
    const std::string file = ReadFile("ABCDEF.XXX");
    const std::optional<Challenge> challenge = ParseAnswerFileLine(
        String255::FromBytes(file.substr(6, file.find('\r') - 6)));  // after "OH2OP "
    EXPECT_TRUE(challenge.has_value());
    return challenge ? challenge->positions : Positions{};
  }
  static std::string AnswerTo(int passwordLine, const Positions& positions) {
    return CharactersAt(String255::FromBytes(testing::SecretLine(passwordLine)), positions).str();
  }
  bool Check(const std::string& answer, int expectedLine) {
    const RunContext run = LoadedRun({"OH2OP", "1", "", "", answer});
    bool right = false;
    EXPECT_FALSE(RunStep([&] { right = CheckAnswer(run, expectedLine); }).has_value());
    return right;
  }
};

TEST_F(ChallengeTest, IssuingPrintsOneLineLogsOneLineAndKeepsNoSecret) {
  const Positions positions = Issue(kPasswordLogin);
  const std::string text = PositionsText(positions).str();
  EXPECT_EQ(TakeConsole(), "HOLVA > " + text + "\r\n");
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "OH2OP 1 " + text + "\r\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{Cp437("       OH2OP käynnisti HOLVA:in.").str()});
  for (int p : positions) EXPECT_TRUE(p >= 1 && p <= 77);
}

// The answer file holds the challenges of at most twenty callers at once:
// a new one pushes the oldest out. A line without a callsign before its
// first blank is no one's and goes; a callsign of one character stays.
TEST_F(ChallengeTest, TheAnswerFileKeepsTwentyCallersAndDropsLinesOfNoOne) {
  // The new challenge's line, as the console showed its positions.
  const auto issued = [&] {
    const RunContext run = LoadedRun({"OH2OP", "0"});
    EXPECT_EQ(RunStep([&] { IssueChallenge(run, kPasswordLogin); }), 1);
    const std::string console = TakeConsole();
    return "OH2OP 1 " + console.substr(8, console.find('\r') - 8) + "\r\n";
  };
  std::string before = " 1 2 3 4 5 6\r\nX 1 1 2 3 4 5\r\n";
  for (int k = 0; k < 19; ++k) before += "OH9C" + std::to_string(k) + " 1 1 2 3 4 5\r\n";
  WriteFile("ABCDEF.XXX", before);
  std::string line = issued();
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), before.substr(before.find("OH9C0")) + line)
      << "X was the oldest of twenty";
  WriteFile("ABCDEF.XXX", " 1 2 3 4 5 6\r\nX 1 1 2 3 4 5\r\n");
  line = issued();
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "X 1 1 2 3 4 5\r\n" + line);
  line = issued();
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "X 1 1 2 3 4 5\r\n" + line) << "one challenge a caller";
}

// A right answer sets the count of failed challenges back, from one too.
TEST_F(ChallengeTest, ARightAnswerSetsTheMissesBack) {
  WriteFile("HOLVA.NRO", "OH2OP logins=1\r\n");
  const Positions positions = Issue(kPasswordLogin);
  EXPECT_TRUE(Check(AnswerTo(kPasswordLogin, positions), kPasswordLogin));
  EXPECT_EQ(ReadFile("HOLVA.NRO"), "OH2OP\r\n");
  // A caller who failed nothing gets no record written.
  std::remove("HOLVA.NRO");
  const Positions next = Issue(kPasswordLogin);
  EXPECT_TRUE(Check(AnswerTo(kPasswordLogin, next), kPasswordLogin));
  EXPECT_FALSE(Exists("HOLVA.NRO"));
}

TEST_F(ChallengeTest, OnlyTheExactCharactersAnswer) {
  const Positions positions{1, 2, 3, 4, 5};
  const std::string right = AnswerTo(kPasswordLogin, positions);
  std::string lower = right;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  ASSERT_NE(lower, right) << "the sample secret should hold capitals here";
  const std::pair<std::string, bool> cases[] = {
      {right, true},        {lower, false}, {right.substr(0, 4), false},
      {right + "x", false}, {"", false},    {AnswerTo(kPasswordConfirm, positions), false},
  };
  for (const auto& [answer, expected] : cases) {
    WriteFile("ABCDEF.XXX", "OH2OP 1 1 2 3 4 5\r\n");
    EXPECT_EQ(Check(answer, kPasswordLogin), expected) << answer;
    EXPECT_FALSE(Exists("ABCDEF.XXX")) << "every check deletes the challenge";
  }
}

TEST_F(ChallengeTest, ARightAnswerIsLoggedAndPrintsNothing) {
  const Positions positions = Issue(kPasswordLogin);
  TakeConsole();
  EXPECT_TRUE(Check(AnswerTo(kPasswordLogin, positions), kPasswordLogin));
  EXPECT_EQ(TakeConsole(), "");
  EXPECT_EQ(LogTexts().back(), "       OH2OP antoi oikean salasanan.");
}

TEST_F(ChallengeTest, AWrongAnswerIsLoggedAndRefused) {
  Issue(kPasswordLogin);
  TakeConsole();
  EXPECT_FALSE(Check("wrong", kPasswordLogin));
  EXPECT_EQ(TakeConsole(), "You didn't say the magic word.. a-a-a!\r\n");
  EXPECT_EQ(LogTexts().back(), Cp437("       OH2OP antoi VÄÄRÄN salasanan.").str());
}

TEST_F(ChallengeTest, APositionDrawnTwiceAsksForItsCharacterTwice) {
  WriteFile("ABCDEF.XXX", "OH2OP 1 7 7 1 77 7\r\n");
  const std::string s = testing::SecretLine(1);
  EXPECT_TRUE(Check({s[6], s[6], s[0], s[76], s[6]}, kPasswordLogin));
}

TEST_F(ChallengeTest, AnAnswerWithoutChallengeIsAFatalStopWithNothingLogged) {
  const RunContext run = LoadedRun({"OH2OP", "1", "", "", "abcde"});
  EXPECT_EQ(RunStep([&] { CheckAnswer(run, kPasswordLogin); }), 2);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 2));
  EXPECT_FALSE(Exists("HOLVA.LOG"));
}

TEST_F(ChallengeTest, AChallengeOfTheOtherSecretNeverCounts) {
  // The login secret must not confirm a country-wide command, nor the
  // confirmation secret log anybody in.
  Positions positions = Issue(kPasswordLogin);
  EXPECT_FALSE(Check(AnswerTo(kPasswordLogin, positions), kPasswordConfirm));
  positions = Issue(kPasswordConfirm);
  EXPECT_FALSE(Check(AnswerTo(kPasswordConfirm, positions), kPasswordLogin));
  positions = Issue(kPasswordConfirm);
  EXPECT_TRUE(Check(AnswerTo(kPasswordConfirm, positions), kPasswordConfirm));
}

TEST_F(ChallengeTest, APositionPastAShortSecretCannotBeAnswered) {
  WriteFile("SALA.SAN", "short\r\n" + testing::SamplePasswordFile().substr(79));
  WriteFile("ABCDEF.XXX", "OH2OP 1 1 2 3 4 40\r\n");
  EXPECT_FALSE(Check("short", kPasswordLogin));
  WriteFile("ABCDEF.XXX", "OH2OP 1 1 2 3 4 40\r\n");
  EXPECT_FALSE(Check("shor", kPasswordLogin));
}

// The caller's callsign as the answer file and HOLVA.NRO know it: ten
// characters at most, a blank or a control byte shown as '?', so that no
// callsign can split a line of either file.
TEST(OperatorKey, TenCharactersThatCannotSplitALine) {
  const std::pair<std::string, std::string> cases[] = {
      {"OH2OP-15", "OH2OP-15"},
      {"OH2OPERATOR-15", "OH2OPERATO"},
      {"OH2 OP", "OH2?OP"},
      {"OH2\rOP\n", "OH2?OP?"},
      {"", ""},
  };
  for (const auto& [callsign, key] : cases) {
    EXPECT_EQ(OperatorKey(String255::FromBytes(callsign)).str(), key) << callsign;
  }
}

TEST(ParseAnswerFileLine, TakesOnlyAWellFormedChallenge) {
  EXPECT_TRUE(ParseAnswerFileLine("2 1 2 3 4 77").has_value());
  for (const String255& bad :
       {String255(""), String255("1 2 3 4 5"), String255("1 2 3 4 5 6 7"), String255("3 1 2 3 4 5"),
        String255("1 0 2 3 4 5"), String255("1 1 2 3 4 78"), String255("1  2 3 4 5 6"),
        String255("1 2 3 4 5 6 "), String255("x 1 2 3 4 5"), String255("1 1x 2 3 4 5")}) {
    EXPECT_FALSE(ParseAnswerFileLine(bad).has_value()) << bad.view();
  }
}

}  // namespace
}  // namespace holva
