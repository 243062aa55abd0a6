/*
 * Checks that CommandLine strips line ends, leaves missing words empty and cuts long ones.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace holva
