#include "drill/report/map_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace holva::drill {
namespace {

double Distance(const MapPoint& a, const MapPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The same network always gets the same map, every station apart from the
// others within the square, and, in a network of ten or more, linked
// stations nearer each other than the stations are on the whole.
TEST(LayOutMap, StableSpreadAndLinkedStationsNear) {
  for (const NetworkDescription& network :
       {SampleNetwork(), RingNetwork(12), GridNetwork(5, 4), MeshNetwork(60, 4, 7)}) {
    const std::map<std::string, MapPoint> map = LayOutMap(network);
    EXPECT_EQ(LayOutMap(network).size(), map.size());
    double linked = 0, all = 0;
    int links = 0, pairs = 0;
    for (const auto& [callsign, point] : map) {
      EXPECT_EQ(LayOutMap(network).at(callsign).x, point.x) << callsign;
      EXPECT_TRUE(point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1) << callsign;
      for (const auto& [other, there] : map) {
        if (other <= callsign) continue;
        EXPECT_GT(Distance(point, there), 0.005) << callsign << " and " << other;
        all += Distance(point, there), ++pairs;
      }
      for (const std::string& neighbour : network.Find(callsign)->neighbours) {
        linked += Distance(point, map.at(neighbour)), ++links;
      }
    }
    EXPECT_EQ(map.size(), network.stations.size());
    // (Among six stations of seven links every pair is near.)
    if (network.stations.size() >= 10) {
      EXPECT_LT(linked / links, 0.7 * all / pairs) << network.stations.size() << " stations";
    }
  }
}

// Past the force layout's size the stations stand on a spiral, still apart.
TEST(LayOutMap, ALargeNetworkStandsOnASpiral) {
  const NetworkDescription ring = RingNetwork(static_cast<int>(kForceLayoutStations) + 1);
  const std::map<std::string, MapPoint> map = LayOutMap(ring);
  ASSERT_EQ(map.size(), ring.stations.size());
  const MapPoint& first = map.at(ring.stations[0].callsign);
  const MapPoint& last = map.at(ring.stations.back().callsign);
  EXPECT_LT(Distance(first, {0.5, 0.5}), 0.05);
  EXPECT_GT(Distance(last, {0.5, 0.5}), 0.4);
}

}  // namespace
}  // namespace holva::drill
