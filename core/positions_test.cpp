#include "core/positions.h"

#include <gtest/gtest.h>

#include "platform/sim_control.h"

namespace holva {
namespace {

TEST(ParsePositionsText, TakesOnlyFiveNumbersFromOneTo77) {
  struct Case {
    const char* text;
    std::optional<Positions> positions;
  };
  const Case cases[] = {
      {"1 2 3 4 5", Positions{1, 2, 3, 4, 5}},
      {"77 77 77 77 77", Positions{77, 77, 77, 77, 77}},
      {"7 61 3 40 12", Positions{7, 61, 3, 40, 12}},
      {"07 1 2 3 4", Positions{7, 1, 2, 3, 4}},
      {"0 1 2 3 4", std::nullopt},
      {"1 2 3 4 78", std::nullopt},
      {"770 1 2 3 4", std::nullopt},
      {"1 2 3 4", std::nullopt},
      {"1 2 3 4 5 6", std::nullopt},
      {"1  2 3 4 5", std::nullopt},
      {" 1 2 3 4 5", std::nullopt},
      {"1 2 3 4 5 ", std::nullopt},
      {"X1 2 3 4 5", std::nullopt},
      {"1 2 3 4 +5", std::nullopt},
      {"007 007 007 07 7", std::nullopt},  // 16 characters: past column 21
      {"007 07 07 07 07", std::nullopt},   // 15 characters
      {"99999999999999", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParsePositionsText(String255::FromBytes(c.text)), c.positions) << c.text;
}

// Without a seed the simulated platform draws from the operating system's
// entropy, as the real one always does: two challenges differ.
TEST(DrawPositionNumbers, ChallengesComeFromEntropyAndDiffer) {
  platform::sim::Reset();
  const Positions first = DrawPositionNumbers();
  const Positions second = DrawPositionNumbers();
  EXPECT_NE(first, second);
  for (int p : first) {
    EXPECT_GE(p, 1);
    EXPECT_LE(p, 77);
  }
}

TEST(CharactersWithin, NothingWhenAPositionLiesOutsideTheLine) {
  EXPECT_EQ(CharactersWithin("ABCDEFGHIJK", {1, 11, 2, 2, 5}), String255("AKBBE"));
  EXPECT_EQ(CharactersWithin("ABCDEFGHIJK", {1, 12, 2, 2, 5}), std::nullopt);
  EXPECT_EQ(CharactersWithin("", {1, 1, 1, 1, 1}), std::nullopt);
  // The literal reading asks for a blank there, which blanks would answer.
  EXPECT_EQ(CharactersAt("ABCDEFGHIJK", {41, 42, 43, 44, 45}), String255("     "));
}

}  // namespace
}  // namespace holva
