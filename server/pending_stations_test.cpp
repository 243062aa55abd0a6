#include "server/pending_stations.h"

#include <gtest/gtest.h>

namespace holva {
namespace {

// A message's title names its sender. Only a title that can be a callsign
// may become a pending station's line: one to six printable ASCII
// characters, no blank, not a comment.
TEST(CanBeCallsign, OneToSixPrintableCharacters) {
  struct Case {
    std::string title;
    bool callsign;
  };
  const Case cases[] = {
      {"OH2ABC", true},   {"O", true},        {"OH2~!", true},    {"OH2ABCD", false},
      {"", false},        {"#OH2", false},    {" OH2A", false},   {"OH2 A", false},
      {"\x7fOH2", false}, {"OH2\x7f", false}, {"OH2\x80", false}, {"OH2\xc4", false},
      {"\tOH2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanBeCallsign(String255::FromBytes(c.title)), c.callsign) << c.title;
  }
}

}  // namespace
}  // namespace holva
