#include "dialogue/neighbour_decision.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

// The callsign of a pending station's line: what stands between its '#'
// and the first blank, one character or more.
TEST(PendingCallsign, StandsBetweenTheHashAndTheFirstBlank) {
  const std::pair<std::string, std::string> cases[] = {
      {"#OH2NEW 7 61 3 40 12    UUSI ASEMA ! ", "OH2NEW"},
      {"#AB 1 2 3 4 5", "AB"},
      {"#A 1 2 3 4 5", "A"},
      {"# comment", ""},
      {"#OH2NEW", ""},
      {"", ""},
  };
  for (const auto& [line, callsign] : cases) {
    EXPECT_EQ(PendingCallsign(String255::FromBytes(line)).str(), callsign) << line;
  }
}

}  // namespace
}  // namespace holva
