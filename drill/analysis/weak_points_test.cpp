#include "drill/analysis/weak_points.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "sample_files.h"

namespace holva::drill {
namespace {

std::string Passwords(const std::string& words, int index) {
  std::string file = "# the network's password file\r\n";
  for (int line = 0; line < 8; ++line) file += words + std::to_string(line) + "\r\n";
  return file + std::to_string(index) + "\r\n";
}

// Stations given as callsign -> (neighbour, received, sent)...; every pair
// in step unless the table says otherwise.
struct Plan {
  std::string callsign;
  std::vector<std::vector<std::string>> entries;
  std::string words = "same";
  int index = 1;
};

NetworkDescription NetworkOf(const std::vector<Plan>& plans) {
  NetworkDescription network;
  for (const Plan& plan : plans) {
    StationDescription station;
    station.callsign = plan.callsign;
    station.entryLines.push_back("# neighbours");
    for (const auto& entry : plan.entries) {
      station.neighbours.push_back(entry[0]);
      station.entryLines.push_back(testing::NeighbourLine(entry[0], entry[1], entry[2]));
    }
    station.passwordFile = Passwords(plan.words, plan.index);
    network.stations.push_back(station);
  }
  return network;
}

std::string Printed(const NetworkDescription& network) {
  std::ostringstream out;
  PrintWeakPoints(FindWeakPoints(network), out);
  return out.str();
}

// A ring of four in step: nothing to report (a ring has no cut station or
// link).
TEST(WeakPoints, ARingInStepHasNone) {
  const NetworkDescription ring = NetworkOf({
      {"OH2AAA", {{"OH2BBB", "1", "2"}, {"OH2DDD", "7", "8"}}},
      {"OH2BBB", {{"OH2AAA", "2", "1"}, {"OH2CCC", "3", "4"}}},
      {"OH2CCC", {{"OH2BBB", "4", "3"}, {"OH2DDD", "5", "6"}}},
      {"OH2DDD", {{"OH2CCC", "6", "5"}, {"OH2AAA", "8", "7"}}},
  });
  EXPECT_TRUE(FindWeakPoints(ring).Empty());
  EXPECT_EQ(Printed(ring),
            "Before the exercise\n  nothing: every link is listed both ways and in step\n");
}

// Every kind at once, each where the flood feels it: OH2BBB does not list
// OH2EEE back, OH2CCC holds another challenge from OH2BBB than OH2BBB sent,
// OH2EEE has another password file and OH2DDD another code index, and
// OH2AAA lists a station outside the rehearsal.
TEST(WeakPoints, EachKindIsNamedWithWhatItCutsOff) {
  const NetworkDescription network = NetworkOf({
      {"OH2AAA", {{"OH2BBB", "1 2", "3 4"}, {"OH2CCC", "5", "6"}, {"OH9OUT", "", ""}}},
      {"OH2BBB", {{"OH2AAA", "3 4", "1 2"}, {"OH2CCC", "9", "10"}}},
      {"OH2CCC", {{"OH2AAA", "6", "5"}, {"OH2BBB", "11", "9"}, {"OH2DDD", "12", "13"}}},
      {"OH2DDD", {{"OH2CCC", "13", "12"}, {"OH2EEE", "14", "15"}}, "same", 2},
      {"OH2EEE", {{"OH2DDD", "15", "14"}, {"OH2BBB", "16", "17"}}, "other"},
  });
  const WeakPoints weak = FindWeakPoints(network);
  EXPECT_EQ(weak.from, "OH2AAA");
  EXPECT_EQ(Printed(network),
            "Before the exercise\n"
            "  one-sided link: OH2EEE lists OH2BBB, OH2BBB does not list OH2EEE\n"
            "  outside the rehearsal: OH2AAA lists OH9OUT, which is not rehearsed\n"
            "  out of step: OH2BBB sent OH2CCC 10, OH2CCC holds 11\n"
            "  another password file: OH2EEE (not OH2AAA's)\n"
            "  another code index: OH2DDD at 2 (OH2AAA at 1)\n"
            "  the country-wide flood from OH2AAA cannot reach: OH2DDD, OH2EEE\n"
            "  losing station OH2AAA splits the rest into: OH2BBB; and OH2CCC\n"
            "  losing link OH2AAA-OH2BBB cuts off: OH2BBB\n"
            "  losing link OH2AAA-OH2CCC cuts off: OH2CCC\n");
}

// What a station's loss cuts off, part by part, and a link's loss the side
// away from the first station.
TEST(WeakPoints, CutStationsAndLinksOfAStar) {
  const NetworkDescription star = NetworkOf({
      {"OH2AAA", {{"OH2HUB", "1", "2"}}},
      {"OH2HUB", {{"OH2AAA", "2", "1"}, {"OH2BBB", "3", "4"}, {"OH2CCC", "5", "6"}}},
      {"OH2BBB", {{"OH2HUB", "4", "3"}}},
      {"OH2CCC", {{"OH2HUB", "6", "5"}, {"OH2DDD", "7", "8"}}},
      {"OH2DDD", {{"OH2CCC", "8", "7"}}},
  });
  const WeakPoints weak = FindWeakPoints(star);
  ASSERT_EQ(weak.cutStations.size(), 2u);
  EXPECT_EQ(weak.cutStations[0].lost, "OH2CCC");
  EXPECT_EQ(weak.cutStations[0].parts, (std::vector<std::vector<std::string>>{{"OH2DDD"}}));
  EXPECT_EQ(weak.cutStations[1].lost, "OH2HUB");
  EXPECT_EQ(weak.cutStations[1].parts,
            (std::vector<std::vector<std::string>>{{"OH2BBB"}, {"OH2CCC", "OH2DDD"}}));
  std::map<std::string, std::vector<std::string>> links;
  for (const CutOff& cut : weak.cutLinks) links[cut.lost] = cut.parts.at(0);
  EXPECT_EQ(links, (std::map<std::string, std::vector<std::string>>{
                       {"OH2AAA-OH2HUB", {"OH2BBB", "OH2CCC", "OH2DDD", "OH2HUB"}},
                       {"OH2BBB-OH2HUB", {"OH2BBB"}},
                       {"OH2CCC-OH2DDD", {"OH2DDD"}},
                       {"OH2CCC-OH2HUB", {"OH2CCC", "OH2DDD"}}}));
}

// A pair that never exchanged challenges (fresh entries, no positions) is
// out of step both ways: the flood's first message would be refused.
TEST(WeakPoints, FreshEntriesAreOutOfStep) {
  const NetworkDescription fresh = NetworkOf({
      {"OH2AAA", {{"OH2BBB", "", ""}}},
      {"OH2BBB", {{"OH2AAA", "", ""}}},
  });
  const WeakPoints weak = FindWeakPoints(fresh);
  ASSERT_EQ(weak.outOfStep.size(), 2u);
  EXPECT_EQ(weak.unreachable, std::vector<std::string>{"OH2BBB"});
  EXPECT_NE(Printed(fresh).find("out of step: OH2AAA sent OH2BBB nothing, OH2BBB holds nothing"),
            std::string::npos);
}

}  // namespace
}  // namespace holva::drill
