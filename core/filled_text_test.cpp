/*
 * Holds the slot rules to literal results: order, values that look like slots, missing slots or
 * values, and the cut at 255 characters.
 */
#include "core/filled_text.h"

#include <gtest/gtest.h>

#include "core/cp437.h"

namespace holva {
namespace {

TEST(FilledText, ValuesGoIntoTheSlotsInOrderAndAreNotReadForSlots) {
  EXPECT_EQ(FilledString("{}:lta {} kertaa.", {"OH2ABC", "3"}), "OH2ABC:lta 3 kertaa.");
  EXPECT_EQ(FilledString("{}{}", {"{}", "x"}), "{}x");
  EXPECT_EQ(FilledString("ei paikkoja", {}), "ei paikkoja");
  EXPECT_EQ(FilledString("{} ja {}", {"yksi"}), "yksi ja {}");
  // In CP437 the "ä" is the single byte 84 hex, which filling leaves as it is.
  EXPECT_EQ(Filled(Cp437("Hälytys {}:lle"), {String255("OH2X")}).view(), "H\x84lytys OH2X:lle");
}

// A line longer than 255 characters is cut where concatenating its pieces
// would cut it.
TEST(FilledText, AStringLineIsCutWhereItsPiecesWouldCutIt) {
  const String255 long200 = String255::Repeat('a', 200);
  const String255 long100 = String255::Repeat('b', 100);
  // Whole, the line would have 303 characters; "<", 200 a's and "|" take 202, so 53 b's remain.
  EXPECT_EQ(Filled(String255("<{}|{}>"), {long200, long100}), "<" + long200 + "|" + long100 + ">");
  EXPECT_EQ(Filled(String255("<{}|{}>"), {long200, long100}).size(), 255);
}

}  // namespace
}  // namespace holva
