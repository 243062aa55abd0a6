/*
 * Tests the shared rules for reading HOLVA.SYS and the positions in its entries. The fixture
 * writes a configuration and loads a run from it, whose password file supplies the characters that
 * the expected answers are made of. Drawn positions are fed back through the reader, so the tests
 * also hold that a challenge this station sends can be read by the same rule.
 */
#include "alarm/neighbour_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "core/positions.h"
#include "station_fixture.h"

namespace holva {
namespace {

class NeighbourListTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});
    run_ = LoadedRun({});
  }
  // The answer, or "<kept>" when the positions did not read (and the
  // answer stands as it was, for the next entry to carry over).
  std::string AnswerFor(const std::string& positions) {
    String255 answer = String255::FromBytes("<before>");
    if (AnswerPositions(run_, String255::FromBytes(positions), answer)) return answer.str();
    return answer.str() == "<before>" ? "<kept>" : "<changed though unread>";
  }
  RunContext run_;
};

TEST_F(NeighbourListTest, AnswerPositionsReadsTheNumbersAsStationsAlwaysHave) {
  struct Case {
    std::string positions;
    std::string answer;
  };
  // "1 2 3" gives 1, 2, 3, 3, 3: a read that stops at a blank takes the number and the blank off
  // the text, but one that succeeds to the end takes nothing off, so the 3 is read again for the
  // positions left. In "1 2 3 4 5 6 7" the fifth read meets "5 6 7" and fails, which refuses the
  // whole text.
  const Case cases[] = {
      {"7 61 3 40 12", testing::SecretCharacters(3, {7, 61, 3, 40, 12})},
      {" 7 61  3 40 12", testing::SecretCharacters(3, {7, 61, 3, 40, 12})},
      {"1 2 3", testing::SecretCharacters(3, {1, 2, 3, 3, 3})},
      {"77 77 77 77 77", testing::SecretCharacters(3, {77, 77, 77, 77, 77})},
      {"5", testing::SecretCharacters(3, {5, 5, 5, 5, 5})},
      {"1 2 3 4 5 6 7", "<kept>"},  // the fifth read fails on what follows
      // The 14 columns of an entry's field: blanks after a short text.
      {"7 61 3 40 12  ", testing::SecretCharacters(3, {7, 61, 3, 40, 12})},
      {"1 2 3 4 5     ", testing::SecretCharacters(3, {1, 2, 3, 4, 5})},
      {"", "<kept>"},
      {"              ", "<kept>"},
      {"1 2 3 4 x", "<kept>"},
      {"a b c d e", "<kept>"},
      // Numbers outside 1 to 77 point outside the line: blanks, never a
      // character from beyond it.
      {"0 78 -1 99 1", "    " + testing::SecretCharacters(3, {1})},
      {"+3 2 3 4 5", testing::SecretCharacters(3, {3, 2, 3, 4, 5})},
  };
  for (const Case& c : cases) EXPECT_EQ(AnswerFor(c.positions), c.answer) << c.positions;
}

TEST_F(NeighbourListTest, DrawPositionsGivesFiveNumbersFrom1To77) {
  std::set<int> seen;
  // 2000 rounds draw 10000 numbers, about 130 for each of the 77 values if they are drawn evenly,
  // so a value missing at the end points to the draw and not to chance.
  for (int i = 0; i < 2000; ++i) {
    const String255 text = DrawPositions();
    // Five numbers and four blanks take 9 characters when all have one digit and 14 when all have
    // two; 14 is also the width of an entry's positions field.
    EXPECT_LE(text.size(), 14);
    EXPECT_GE(text.size(), 9);
    String255 answer;
    ASSERT_TRUE(AnswerPositions(run_, text, answer)) << text.view();
    String255 rest = text;
    for (int k = 0; k < 5; ++k) {
      // Find counts from 1 and gives 0 when there is no blank, which is how the last number is
      // recognised and taken whole.
      const int blank = rest.Find(' ');
      const int n = std::stoi((blank ? rest.Left(blank - 1) : rest).str());
      EXPECT_TRUE(n >= 1 && n <= 77) << text.view();
      seen.insert(n);
      rest = blank ? rest.Substring(blank + 1, 255) : String255();
    }
  }
  EXPECT_EQ(seen.size(), 77u);
}

TEST_F(NeighbourListTest, TheConfigurationWalkCountsEmptyLinesAndPassesComments) {
  // The seven lines counted are 1, the empty one, 3, 4, 5, 6 and 7. The two comments are copied
  // without being counted, so "after" is the next line to read.
  WriteFile("C.SYS", testing::DosLines({"1", "#c", "", "3", "4", "#d", "5", "6", "7", "after"}));
  TextReader source;
  ASSERT_EQ(source.Open("C.SYS").code(), 0);
  std::string target;
  String255 line;
  CopyThroughConfigLine(source, target, line, 7);
  EXPECT_EQ(line.str(), "7");
  EXPECT_EQ(source.ReadLine().str(), "after");
  EXPECT_EQ(target, testing::DosLines({"1", "#c", "", "3", "4", "#d", "5", "6", "7"}));

  // Only two lines exist, so the other five counted are the empty lines read past the end. The
  // walk ends on a short file because of them.
  WriteFile("SHORT", testing::DosLines({"1", "2"}));
  ASSERT_EQ(source.Open("SHORT").code(), 0);
  SkipThroughConfigLine(source, line, 7);
  EXPECT_EQ(line.str(), "");
  EXPECT_TRUE(source.AtEnd());
  ASSERT_EQ(source.Open("SHORT").code(), 0);
  // The copy appends to its target, so what the first walk left there has to go.
  target.clear();
  CopyThroughConfigLine(source, target, line, 7);
  EXPECT_EQ(target, testing::DosLines({"1", "2", "", "", "", "", ""}));
}

// The senders "#OH2AAA" and "#" equal the first word of their lines, so only the comment rule
// refuses them. A line led by a blank has an empty first word, which would match an empty sender
// if the entry test did not come first.
TEST(EntryBelongsTo, OnlyANeighbourEntryBelongsToASender) {
  struct Case {
    const char* line;
    const char* sender;
    bool belongs;
  };
  const Case cases[] = {
      {"OH2AAA 1 2 3 4 5      11 12 13 14 15", "OH2AAA", true},
      {"OH2AB  1 2 3 4 5", "OH2AB", true},
      {"OH2AAA 1 2 3 4 5", "OH2AA", false},
      {"#OH2AAA 1 2 3 4 5      11 12 13 14 15", "#OH2AAA", false},
      {"# naapurit alla", "#", false},
      {"#OH5DDD 1 2 3 4 5   UUSI ASEMA ! ", "#OH5DDD", false},
      {"OH3BBB", "", false},
      {"", "", false},
      {" OH6EEE 1 2 3", "", false},
      {" OH6EEE 1 2 3", "OH6EEE", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryBelongsTo(String255::FromBytes(c.line), String255::FromBytes(c.sender)),
              c.belongs)
        << "'" << c.line << "' '" << c.sender << "'";
  }
}

}  // namespace
}  // namespace holva
