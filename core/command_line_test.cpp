#include "core/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace holva {
namespace {

TEST(CommandLine, TrailingCrAndLfAreStrippedFromEveryWord) {
  const CommandLine args({"OH2OP-1", "2\r", "x", "y", "A\r", "OK\r\n"});
  EXPECT_EQ(args.Param(1).str(), "OH2OP-1");
  EXPECT_EQ(args.Param(2).str(), "2");
  EXPECT_EQ(args.Param(5).str(), "A");
  EXPECT_EQ(args.Param(6).str(), "OK");
  // 7 lies past kRead, so this tests the bounds check, not an empty slot.
  EXPECT_EQ(args.Param(7).str(), "");
  EXPECT_EQ(args.count(), 6);
}

TEST(CommandLine, MissingWordsAreEmptyAndLongWordsCut) {
  const CommandLine args({std::string(300, 'w')});
  // Of 300 bytes, Param keeps the 255 a String255 holds.
  EXPECT_EQ(args.Param(1).size(), 255);
  EXPECT_TRUE(args.Param(2).empty());
  EXPECT_TRUE(args.Param(6).empty());
  EXPECT_EQ(CommandLine().count(), 0);
}

// Words past the sixth, and numbers below the first, are no words: empty,
// whatever stands in the memory around the line. The line is kept between
// bytes that are not zero, so that a read outside its words would show as
// text (or a crash) instead of happening to read as empty.
TEST(CommandLine, OnlyTheFirstSixWordsAreRead) {
  struct Fenced {
    std::array<char, 512> before;
    CommandLine line;
    std::array<char, 512> after;
  };
  const auto fenced = std::make_unique<Fenced>();
  fenced->before.fill('x');
  fenced->after.fill('x');
  fenced->line = CommandLine({"one", "two", "three", "four", "five", "six", "seven", "eight"});
  const CommandLine& args = fenced->line;
  EXPECT_EQ(args.count(), 8);
  EXPECT_EQ(args.Param(6).str(), "six");
  EXPECT_EQ(args.WholeParam(1), "one");
  EXPECT_EQ(args.WholeParam(6), "six");
  for (const int k : {-1, 0, 7, 8}) {
    EXPECT_EQ(args.Param(k).str(), "") << k;
    EXPECT_EQ(args.WholeParam(k), "") << k;
  }
}

}  // namespace
}  // namespace holva
