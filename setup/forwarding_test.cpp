/*
 * Tests the rules of forwarding.h on strings, with no file read or written. They pin the exact
 * text of a forward block, which words count as an address, which stations are read out of
 * forward.sys, and that entering a partner in bbs.sys leaves the other lines and the line endings
 * as they were.
 */
#include "setup/forwarding.h"

#include <gtest/gtest.h>

namespace holva::setup {
namespace {

TEST(Forwarding, TheBlockOfANeighbourOverTelnetAndOverTheRadio) {
  EXPECT_EQ(ForwardBlock("OH2RAA", ParsePartner("OH3RBB=127.0.0.1:6302"), "A"),
            "A OH3RBB\n  P A\n  C C OH3RBB 127.0.0.1 6302\n  V OH2RAA$W\n  B OH3RBB\n-----\n");
  EXPECT_EQ(ForwardBlock("OH2RAA", ParsePartner("OH5RC"), "B"),
            "A OH5RC\n  P B\n  C C OH5RC\n  B OH5RC\n-----\n");
}

TEST(Forwarding, AddressesAreHostAndPort) {
  struct Case {
    const char* word;
    bool valid;
    const char* callsign;
    const char* address;
  };
  // The last four have an address that is not host:port: the callsign is still taken and the
  // address comes back empty, as for a neighbour on the radio.
  const Case cases[] = {
      {"OH3RBB", true, "OH3RBB", ""},
      {"OH3RBB=bbs.example.org:6300", true, "OH3RBB", "bbs.example.org:6300"},
      {"OH3RBB=[::1]:6300", true, "OH3RBB", "[::1]:6300"},
      {"OH3RBB=h:6300", true, "OH3RBB", "h:6300"},
      {"OH3RBB=127.0.0.1", false, "OH3RBB", ""},
      {"OH3RBB=:6300", false, "OH3RBB", ""},
      {"OH3RBB=host:63x0", false, "OH3RBB", ""},
      {"OH3RBB=host:", false, "OH3RBB", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasValidAddress(c.word), c.valid) << c.word;
    EXPECT_EQ(ParsePartner(c.word).callsign, c.callsign) << c.word;
    EXPECT_EQ(ParsePartner(c.word).address, c.address) << c.word;
  }
}

// Debian's forward.sys only includes the AMSAT file; a station's blocks
// name their partner in the "A" line and the routes they carry in "B".
TEST(Forwarding, TheStationsThatForwardSysForwardsTo) {
  std::vector<std::string> included;
  const std::set<std::string> stations = ForwardedStations(
      "# LIST OF FORWARD SCRIPTS\n< fwd/amsat.fwd\nA oh3rbb\n  P A\n  C C OH3RBB\n"
      "  B OH3RBB OH4RDD.FIN.EU\r\n-----\n#A OH6REE\nAOH7RFF\n",
      &included);
  // oh3rbb is raised to upper case, and OH4RDD loses what follows its first dot. OH6REE stays out
  // because its line begins with #A, and AOH7RFF because it is a single word.
  EXPECT_EQ(stations, (std::set<std::string>{"OH3RBB", "OH4RDD"}));
  EXPECT_EQ(included, std::vector<std::string>{"fwd/amsat.fwd"});
}

TEST(Forwarding, APartnerTakesTheFirstFreeLineOfBbsSys) {
  // 01 is taken by AMSAT; 02 and 03 are free, since the blank after the number is not an entry.
  const std::string debian = "# Do not remove any line\n#\n01 AMSAT \n02 \n03 \n";
  EXPECT_EQ(WithPartner(debian, "OH3RBB"),
            "# Do not remove any line\n#\n01 AMSAT \n02 OH3RBB\n03 \n");
  EXPECT_TRUE(ListsPartner(WithPartner(debian, "OH3RBB"), "oh3rbb"));
  EXPECT_FALSE(ListsPartner(debian, "OH3RBB"));
  EXPECT_EQ(WithPartner("01 OH3RBB\r\n02\r\n", "OH3RBB"), "01 OH3RBB\r\n02\r\n")
      << "listed already";
  EXPECT_EQ(WithPartner("01 OH3RBB\r\n02\r\n", "OH5RC"), "01 OH3RBB\r\n02 OH5RC\r\n");
  EXPECT_EQ(WithPartner("01 OH3RBB\n", "OH5RC"), "01 OH3RBB\n") << "no line is free";
  EXPECT_EQ(WithPartner("01\n02\n", "OH5RC"), "01 OH5RC\n02\n") << "the file's first line is free";
}

}  // namespace
}  // namespace holva::setup
