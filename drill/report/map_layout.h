// Where each station stands on the report's map: a force layout (linked
// stations pull together, all stations push apart) from a fixed start, so
// the same network always gets the same map. Coordinates run from 0 to 1.
#pragma once

#include <map>
#include <string>

#include "drill/network/network.h"

namespace holva::drill {

struct MapPoint {
  double x = 0.5, y = 0.5;
};

// Up to this many stations the force layout; beyond it (its time grows with
// the square of the stations) the stations stand on a spiral in the
// network's order, the first in the middle.
inline constexpr std::size_t kForceLayoutStations = 1000;

std::map<std::string, MapPoint> LayOutMap(const NetworkDescription& network);

}  // namespace holva::drill
