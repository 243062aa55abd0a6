/*
 * Checks the network text format and the generated shapes. Small texts are parsed and their
 * stations looked up by callsign, or parsed for the error that a bad line must give. The shapes
 * are judged by two helpers, one counting links from the neighbour lists and one walking those
 * lists from the first station.
 */
#include "drill/network/network.h"

#include <gtest/gtest.h>

#include <set>

namespace holva::drill {
namespace {

TEST(ParseNetwork, StationsLinksAndFaults) {
  const NetworkDescription network = ParseNetwork(
      "# a small network\n"
      "station OH2AAA sysop=OH2SYS\n"
      "station OH2BBB lowercase-files missing=host/INIT.RAV   # a broken one\n"
      "station OH2NEW\n"
      "link OH2AAA OH2BBB\n"
      "link OH2NEW OH2AAA oneway\n");
  // Stops the test here if a station is missing, since the lookups below use what Find returns
  // without a null check.
  ASSERT_EQ(network.stations.size(), 3u);
  EXPECT_EQ(network.Find("OH2AAA")->sysop, "OH2SYS");
  EXPECT_EQ(network.Find("OH2AAA")->neighbours, std::vector<std::string>{"OH2BBB"});
  EXPECT_EQ(network.Find("OH2BBB")->neighbours, std::vector<std::string>{"OH2AAA"});
  EXPECT_TRUE(network.Find("OH2BBB")->lowercaseFiles);
  EXPECT_EQ(network.Find("OH2BBB")->missingFiles, std::vector<std::string>{"host/INIT.RAV"});
  // A one-way link is listed only by its first station: OH2NEW has OH2AAA, while OH2AAA's list
  // above holds OH2BBB alone.
  EXPECT_EQ(network.Find("OH2NEW")->neighbours, std::vector<std::string>{"OH2AAA"});
}

TEST(ParseNetwork, MistakesNameTheirLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"station TOOLONGCALL\n", "line 1: the station 'TOOLONGCALL' is not a callsign"},
      // A station's directory is made of its name: no name may be a path.
      {"station /srv/Z\n", "line 1: the station '/srv/Z' is not a callsign"},
      {"station OH2AAA\nstation ../Q9\n", "line 2: the station '../Q9' is not a callsign"},
      {"station ../../\n", "line 1: the station '../../' is not a callsign"},
      {"station ..\n", "line 1: the station '..' is not a callsign"},
      {"station C:Z\n", "line 1: the station 'C:Z' is not a callsign"},
      {"station\n", "line 1: the station '' is not a callsign"},
      // Nor may the file that a broken station lacks lie outside it.
      {"station A missing=../../HOLVA.SYS\n", "line 1: 'missing=../../HOLVA.SYS' names no file"},
      {"station A missing=/etc/passwd\n", "line 1: 'missing=/etc/passwd' names no file"},
      {"station A missing=host/../../X\n", "line 1: 'missing=host/../../X' names no file"},
      {"station A missing=\n", "line 1: 'missing=' names no file"},
      {"station A\nstation A\n", "line 2"},
      {"station A\nlink A B\n", "line 2"},
      {"station A unknown-option\n", "line 1"},
      {"bogus\n", "line 1"},
  };
  for (const auto& [text, where] : cases) {
    try {
      ParseNetwork(text);
      ADD_FAILURE() << text;
    } catch (const std::runtime_error& error) {
      // The expected text may stand anywhere in the message, so the last cases pin down only the
      // line number.
      EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
    }
  }
}

// Each two-way link stands in two neighbour lists, hence the halving; a one-way link would count
// as half and be rounded away.
int Links(const NetworkDescription& network) {
  int ends = 0;
  for (const StationDescription& s : network.stations)
    ends += static_cast<int>(s.neighbours.size());
  return ends / 2;
}

// The network must have a station, and each neighbour named must be one of its stations.
bool Connected(const NetworkDescription& network) {
  std::set<std::string> seen = {network.stations.front().callsign};
  std::vector<std::string> todo = {network.stations.front().callsign};
  while (!todo.empty()) {
    const std::string station = todo.back();
    todo.pop_back();
    for (const std::string& n : network.Find(station)->neighbours) {
      // Only a callsign not seen before is queued, so the walk ends even on a ring.
      if (seen.insert(n).second) todo.push_back(n);
    }
  }
  return seen.size() == network.stations.size();
}

TEST(GeneratedNetworks, HaveTheirShapes) {
  EXPECT_EQ(Links(RingNetwork(4)), 4);
  EXPECT_EQ(Links(LineNetwork(3)), 2);
  EXPECT_EQ(Links(StarNetwork(5)), 4);
  // Three across and two down: 2 links in each of 2 rows and 1 in each of 3 columns, 4 + 3 = 7.
  EXPECT_EQ(Links(GridNetwork(3, 2)), 7);
  const NetworkDescription mesh = MeshNetwork(200, 4.0, 3);
  EXPECT_TRUE(Connected(mesh));
  // Twice the links over the stations is the mean degree, so 390 to 410 links or so pass.
  EXPECT_NEAR(2.0 * Links(mesh) / 200, 4.0, 0.1);
  for (const StationDescription& s : mesh.stations) EXPECT_LE(s.neighbours.size(), 13u);
  std::set<std::string> callsigns;
  for (const StationDescription& s : MeshNetwork(5000, 3.0, 1).stations) {
    EXPECT_LE(s.callsign.size(), 6u);
    callsigns.insert(s.callsign);
  }
  EXPECT_EQ(callsigns.size(), 5000u);
}

}  // namespace
}  // namespace holva::drill
