#include "dialogue/answer_file.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

// The challenge of a line: six numbers between single blanks, the line asked
// for (1 or 2) and five positions, then perhaps the time it was drawn, ten
// digits; nothing else.
TEST(ParseAnswerFileLine, TakesOnlyAWellFormedChallenge) {
  const std::optional<Challenge> timed = ParseAnswerFileLine("2 1 2 3 4 77 2701010420");
  ASSERT_TRUE(timed.has_value());
  EXPECT_EQ(timed->passwordLine, 2);
  EXPECT_EQ(timed->positions, (Positions{1, 2, 3, 4, 77}));
  EXPECT_EQ(timed->drawn, "2701010420");
  EXPECT_EQ(AnswerFileLine(*timed), String255("2 1 2 3 4 77 2701010420"));
  const std::optional<Challenge> untimed = ParseAnswerFileLine("1 7 61 3 40 12");
  ASSERT_TRUE(untimed.has_value());
  EXPECT_EQ(untimed->drawn, "");
  EXPECT_EQ(AnswerFileLine(*untimed), String255("1 7 61 3 40 12"));
  for (const String255& bad :
       {String255(""), String255("1 2 3 4 5"), String255("1 2 3 4 5 6 7"), String255("3 1 2 3 4 5"),
        String255("1 0 2 3 4 5"), String255("1 1 2 3 4 78"), String255("1  2 3 4 5 6"),
        String255("1 2 3 4 5 6 "), String255("x 1 2 3 4 5"), String255("1 1x 2 3 4 5"),
        String255("1 2 3 4 5 6 270101042"), String255("1 2 3 4 5 6 27010104200"),
        String255("1 2 3 4 5 6 270101042x"), String255("1 2 3 4 5 6 2701010420 "),
        String255("1 2 3 4 5 6 2701010420 1"), String255("1 2 3 4 5 6  2701010420")}) {
    EXPECT_FALSE(ParseAnswerFileLine(bad).has_value()) << bad.view();
  }
}

// The oldest lines go first, and the first of them is named.
TEST(KeepNewest, LeavesOutTheOldestLines) {
  Outstanding outstanding;
  outstanding.others = "A 1 1 2 3 4 5\r\nBB 1 1 2 3 4 5\r\nC 1 1 2 3 4 5\r\n";
  outstanding.otherCount = 3;
  LeftOut leftOut = KeepNewest(outstanding, 3);
  EXPECT_EQ(leftOut.count, 0);
  EXPECT_EQ(outstanding.otherCount, 3);
  leftOut = KeepNewest(outstanding, 1);
  EXPECT_EQ(leftOut.count, 2);
  EXPECT_EQ(leftOut.oldest, String255("A"));
  EXPECT_EQ(outstanding.others, "C 1 1 2 3 4 5\r\n");
  EXPECT_EQ(outstanding.otherCount, 1);
  leftOut = KeepNewest(outstanding, 0);
  EXPECT_EQ(leftOut.oldest, String255("C"));
  EXPECT_EQ(outstanding.others, "");
}

}  // namespace
}  // namespace holva
