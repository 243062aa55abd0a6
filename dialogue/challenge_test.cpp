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
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "OH2OP 1 " + text + " 9503050907\r\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{Cp437("       OH2OP käynnisti HOLVA:in.").str()});
  for (int p : positions) EXPECT_TRUE(p >= 1 && p <= 77);
}

// A line without a callsign before its first blank, or whose challenge does
// not read, is no one's and goes at the next write; a callsign of one
// character stays, and a caller has one challenge at a time.
TEST_F(ChallengeTest, TheAnswerFileKeepsOneChallengeACallerAndDropsLinesOfNoOne) {
  // The new challenge's line, as the console showed its positions.
  const auto issued = [&] {
    const RunContext run = LoadedRun({"OH2OP", "0"});
    EXPECT_EQ(RunStep([&] { IssueChallenge(run, kPasswordLogin); }), 1);
    const std::string console = TakeConsole();
    return "OH2OP 1 " + console.substr(8, console.find('\r') - 8) + " 9503050907\r\n";
  };
  WriteFile("ABCDEF.XXX",
            " 1 2 3 4 5 6\r\nX 1 1 2 3 4 5 9503050907\r\nY 1 1 2 3 4\r\nZ 3 1 2 3 4 5\r\n"
            "W 1 1 2 3 4 5 950305090\r\n");
  std::string line = issued();
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "X 1 1 2 3 4 5 9503050907\r\n" + line);
  line = issued();
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "X 1 1 2 3 4 5 9503050907\r\n" + line)
      << "one challenge a caller";
}

// The challenge part of the callsign's line in the answer file, empty when
// it has none: "1 7 61 3 40 12 ...".
std::string ChallengeOf(const std::string& file, const std::string& callsign) {
  const std::size_t start = ("\r\n" + file).find("\r\n" + callsign + " ");
  if (start == std::string::npos) return "";
  const std::size_t from = start + callsign.size() + 1;
  return file.substr(from, file.find('\r', from) - from);
}

class ChallengeFloodTest : public ChallengeTest {
 protected:
  void IssueAs(const std::string& callsign) {
    const RunContext run = LoadedRun({callsign, "0"});
    EXPECT_EQ(RunStep([&] { IssueChallenge(run, kPasswordLogin); }), 1) << callsign;
  }
  bool CheckAs(const std::string& callsign, const std::string& answer) {
    const RunContext run = LoadedRun({callsign, "1", "", "", answer});
    bool right = false;
    EXPECT_FALSE(RunStep([&] { right = CheckAnswer(run, kPasswordLogin); }).has_value());
    return right;
  }
  std::string RightAnswerOf(const std::string& callsign) {
    const std::optional<Challenge> challenge =
        ParseAnswerFileLine(String255::FromBytes(ChallengeOf(ReadFile("ABCDEF.XXX"), callsign)));
    EXPECT_TRUE(challenge.has_value()) << callsign;
    return challenge ? testing::SecretCharacters(challenge->passwordLine, challenge->positions)
                     : "";
  }
};

// Anyone who can connect can draw challenges under callsigns of his own. An
// operator who answers his own challenge gets in however many others were
// drawn after it, his own the oldest of all. The flood of thousands is
// written into the file as the program writes such lines, and one more
// caller's challenge rewrites it.
TEST_F(ChallengeFloodTest, ARightAnswerCountsHoweverManyOthersDrewChallengesSince) {
  struct Case {
    int drawn;    // by runs of their own
    int written;  // straight into the file before the last of those runs
  };
  for (const Case c : {Case{20, 0}, Case{1, 5000}}) {
    std::remove("ABCDEF.XXX");
    IssueAs("OH2OP-0");
    const std::string answer = RightAnswerOf("OH2OP-0");
    IssueAs("OH9T-0");
    std::string file = ReadFile("ABCDEF.XXX");
    const std::string flooded = ChallengeOf(file, "OH9T-0");
    file = file.substr(0, file.find("OH9T-0 "));
    for (int k = 0; k < c.written; ++k) file += "OH9W" + std::to_string(k) + " " + flooded + "\r\n";
    WriteFile("ABCDEF.XXX", file);
    for (int k = 0; k < c.drawn; ++k) IssueAs("OH9D" + std::to_string(k) + "-0");
    EXPECT_TRUE(CheckAs("OH2OP-0", answer)) << c.drawn << " + " << c.written;
    EXPECT_EQ(LogTexts().back(), "       OH2OP-0 antoi oikean salasanan.");
    const std::string left = ReadFile("ABCDEF.XXX");
    EXPECT_EQ(ChallengeOf(left, "OH2OP-0"), "") << "answered once";
    EXPECT_EQ(ChallengeOf(left, "OH9W0"), c.written > 0 ? flooded : "");
    EXPECT_NE(ChallengeOf(left, "OH9D0-0"), "");
  }
}

// A challenge lives ten minutes by the station's clock, counted in the whole
// minutes the clock shows: a right answer in that time counts, a later one is
// refused like an answer to no challenge, logged as late, and counted as a
// failed challenge. A clock put back less than that keeps the challenge; a
// time further ahead of the clock is no time it gave, and the challenge goes.
TEST_F(ChallengeFloodTest, AChallengeLivesTenMinutes) {
  const std::pair<platform::LocalTime, bool> cases[] = {
      {{1995, 3, 5, 9, 7, 59, 0}, true},   {{1995, 3, 5, 9, 17, 59, 0}, true},
      {{1995, 3, 5, 9, 18, 0, 0}, false},  {{1995, 3, 5, 10, 7, 0, 0}, false},
      {{1995, 3, 6, 9, 7, 0, 0}, false},   {{1995, 3, 5, 8, 57, 0, 0}, true},
      {{1995, 3, 5, 8, 56, 59, 0}, false}, {{1994, 3, 5, 9, 7, 0, 0}, false},
  };
  for (const auto& [answeredAt, counts] : cases) {
    const std::string when = std::to_string(answeredAt.day) + " " +
                             std::to_string(answeredAt.hour) + ":" +
                             std::to_string(answeredAt.minute);
    std::remove("HOLVA.LOG");
    std::remove("HOLVA.NRO");
    platform::sim::SetClock({1995, 3, 5, 9, 7, 0, 0});
    IssueAs("OH2OP-0");
    const std::string answer = RightAnswerOf("OH2OP-0");
    TakeConsole();
    platform::sim::SetClock(answeredAt);
    EXPECT_EQ(CheckAs("OH2OP-0", answer), counts) << when;
    EXPECT_FALSE(Exists("ABCDEF.XXX")) << when;
    if (counts) {
      EXPECT_EQ(TakeConsole(), "") << when;
      EXPECT_FALSE(Exists("HOLVA.NRO")) << when;
      continue;
    }
    EXPECT_EQ(TakeConsole(), "You didn't say the magic word.. a-a-a!\r\n") << when;
    EXPECT_EQ(LogTexts().back(), "       OH2OP-0 vastasi vanhentuneeseen haasteeseen.") << when;
    EXPECT_EQ(ReadFile("HOLVA.NRO"), "OH2OP-0 logins=1\r\n") << when;
  }
}

// Every write of the answer file leaves out the challenges whose time is
// over, the challenge run's and the answer run's alike.
TEST_F(ChallengeFloodTest, EveryWriteDropsTheChallengesWhoseTimeIsOver) {
  const std::string lines =
      "OH9OLD-0 1 1 2 3 4 5 9503050856\r\n"
      "OH9NEW-0 1 1 2 3 4 5 9503050857\r\n"
      "OH9AHEAD-0 1 1 2 3 4 5 9503050918\r\n";
  WriteFile("ABCDEF.XXX", lines);
  IssueAs("OH2OP-0");
  const std::string file = ReadFile("ABCDEF.XXX");
  EXPECT_EQ(file.substr(0, file.find("OH2OP-0 ")), "OH9NEW-0 1 1 2 3 4 5 9503050857\r\n");
  const std::string mine = ChallengeOf(file, "OH2OP-0");
  EXPECT_EQ(mine.substr(mine.size() - std::min<std::size_t>(mine.size(), 11)), " 9503050907");
  WriteFile("ABCDEF.XXX", lines);
  EXPECT_FALSE(CheckAs("OH2OP-0", "abcde"));
  EXPECT_EQ(ReadFile("ABCDEF.XXX"), "OH9NEW-0 1 1 2 3 4 5 9503050857\r\n");
}

// A line written before challenges were timed is taken as drawn now: the
// upgrade loses no one's challenge, and the first write gives it its time.
TEST_F(ChallengeFloodTest, ALineWithoutATimeIsTakenAsDrawnNow) {
  const std::string answer = testing::SecretCharacters(kPasswordLogin, {1, 2, 3, 4, 5});
  WriteFile("ABCDEF.XXX", "OH2OP-0 1 1 2 3 4 5\r\n");
  EXPECT_TRUE(CheckAs("OH2OP-0", answer));
  WriteFile("ABCDEF.XXX", "OH2OP-0 1 1 2 3 4 5\r\n");
  IssueAs("OH9XX-0");
  EXPECT_EQ(ChallengeOf(ReadFile("ABCDEF.XXX"), "OH2OP-0"), "1 1 2 3 4 5 9503050907");
  platform::sim::SetClock({1995, 3, 5, 9, 17, 0, 0});
  EXPECT_TRUE(CheckAs("OH2OP-0", answer)) << "ten minutes from the write that timed it";
}

// Only a table still full once the challenges whose time is over are gone
// loses its oldest challenge, and the sysop hears of it.
TEST_F(ChallengeFloodTest, OnlyATableStillFullAfterExpiryLosesItsOldest) {
  std::string file = "OH9OLD-0 1 1 2 3 4 5 9503050856\r\nOH2OP-0 1 1 2 3 4 5 9503050900\r\n";
  for (int k = 1; k < kMostOutstanding; ++k) {
    file += "OH9W" + std::to_string(k) + " 1 1 2 3 4 5 9503050907\r\n";
  }
  WriteFile("ABCDEF.XXX", file);
  IssueAs("OH9NEW-0");
  const std::string left = ReadFile("ABCDEF.XXX");
  const std::size_t second = file.find("OH9W1 ");
  const std::size_t mine = left.find("OH9NEW-0 ");
  EXPECT_EQ(left.substr(0, mine), file.substr(second)) << "the old one by its time, then OH2OP-0";
  EXPECT_EQ(left.find("\r\n", mine) + 2, left.size());
  EXPECT_EQ(LogTexts().back(),
            "Huom!  HOLVA:n haasteita odotti jo " + std::to_string(kMostOutstanding) +
                Cp437(", vanhimmat poistettiin (1 kpl, ensimmäisenä OH2OP-0).").str());
}

// A right answer sets the count of failed challenges back, from one too.
TEST_F(ChallengeTest, ARightAnswerSetsTheMissesBack) {
  WriteFile("HOLVA.NRO", "OH2OP logins=1\r\n");
  const Positions positions = Issue(kPasswordLogin);
  EXPECT_TRUE(Check(testing::SecretCharacters(kPasswordLogin, positions), kPasswordLogin));
  EXPECT_EQ(ReadFile("HOLVA.NRO"), "OH2OP\r\n");
  // A caller who failed nothing gets no record written.
  std::remove("HOLVA.NRO");
  const Positions next = Issue(kPasswordLogin);
  EXPECT_TRUE(Check(testing::SecretCharacters(kPasswordLogin, next), kPasswordLogin));
  EXPECT_FALSE(Exists("HOLVA.NRO"));
}

TEST_F(ChallengeTest, OnlyTheExactCharactersAnswer) {
  const Positions positions{1, 2, 3, 4, 5};
  const std::string right = testing::SecretCharacters(kPasswordLogin, positions);
  std::string lower = right;
  for (char& c : lower) c = static_cast<char>(std::tolower(c));
  ASSERT_NE(lower, right) << "the sample secret should hold capitals here";
  const std::pair<std::string, bool> cases[] = {
      {right, true},
      {lower, false},
      {right.substr(0, 4), false},
      {right + "x", false},
      {"", false},
      {testing::SecretCharacters(kPasswordConfirm, positions), false},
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
  EXPECT_TRUE(Check(testing::SecretCharacters(kPasswordLogin, positions), kPasswordLogin));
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
  const std::string s = testing::SampleSecretLine(1);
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
  EXPECT_FALSE(Check(testing::SecretCharacters(kPasswordLogin, positions), kPasswordConfirm));
  positions = Issue(kPasswordConfirm);
  EXPECT_FALSE(Check(testing::SecretCharacters(kPasswordConfirm, positions), kPasswordLogin));
  positions = Issue(kPasswordConfirm);
  EXPECT_TRUE(Check(testing::SecretCharacters(kPasswordConfirm, positions), kPasswordConfirm));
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

}  // namespace
}  // namespace holva
