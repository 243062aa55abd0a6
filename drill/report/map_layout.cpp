/*
 * Computes a point in the unit square for each station. The network becomes a graph of indices,
 * the points start on a spiral, and for networks up to the size limit rounds of pushing and
 * pulling move them before the result is scaled to fit. No step uses chance, so the result depends
 * on the network and its order alone.
 */
#include "drill/report/map_layout.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace holva::drill {

namespace {

constexpr double kPi = 3.14159265358979323846;

// An edge holds two positions in `names`; the point vectors use the same positions.
struct Graph {
  std::vector<std::string> names;
  std::vector<std::pair<std::size_t, std::size_t>> edges;
};

Graph GraphOf(const NetworkDescription& network) {
  Graph graph;
  std::unordered_map<std::string, std::size_t> index;
  for (const StationDescription& station : network.stations) {
    index[station.callsign] = graph.names.size();
    graph.names.push_back(station.callsign);
  }
  // A second pass, because a station may list one that comes later and has no index until the
  // first pass is done.
  for (const StationDescription& station : network.stations) {
    for (const std::string& neighbour : station.neighbours) {
      const auto other = index.find(neighbour);
      // A link that both stations list gives two edges and so pulls twice as hard as a one-sided
      // one. Unknown neighbours are left out.
      if (other != index.end()) graph.edges.push_back({index[station.callsign], other->second});
    }
  }
  return graph;
}

// The sunflower spiral: even spacing for any number of points.
std::vector<MapPoint> Spiral(std::size_t count) {
  std::vector<MapPoint> points(count);
  const double golden = kPi * (3 - std::sqrt(5.0));
  for (std::size_t i = 0; i < count; ++i) {
    const auto at = static_cast<double>(i);
    // The half keeps the first point off the exact centre and the last within radius 0.5. With
    // 1001 points the radius runs from about 0.011 to just under 0.5.
    const double radius = 0.5 * std::sqrt((at + 0.5) / static_cast<double>(count));
    points[i] = {0.5 + radius * std::cos(golden * at), 0.5 + radius * std::sin(golden * at)};
  }
  return points;
}

void Repel(std::vector<MapPoint>& points, std::vector<MapPoint>& moves, double k) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      const double dx = points[i].x - points[j].x, dy = points[i].y - points[j].y;
      // The floor avoids a division by zero when two points coincide.
      const double squared = std::max(dx * dx + dy * dy, 1e-9);
      // Multiplied by dx and dy this gives a push of k * k / distance. Attract's pull is distance
      // * distance / k, so a pair with one edge balances at distance k, where both equal k.
      const double force = k * k / squared;
      moves[i].x += dx * force, moves[i].y += dy * force;
      moves[j].x -= dx * force, moves[j].y -= dy * force;
    }
  }
}

void Attract(const Graph& graph, std::vector<MapPoint>& points, std::vector<MapPoint>& moves,
             double k) {
  for (const auto& [a, b] : graph.edges) {
    const double dx = points[a].x - points[b].x, dy = points[a].y - points[b].y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double force = distance / k;
    moves[a].x -= dx * force, moves[a].y -= dy * force;
    moves[b].x += dx * force, moves[b].y += dy * force;
  }
}

// Fruchterman and Reingold's layout, cooling linearly, with a pull to the
// middle that keeps separate parts of the network in view.
std::vector<MapPoint> ForceLayout(const Graph& graph) {
  std::vector<MapPoint> points = Spiral(graph.names.size());
  const double k = 0.8 / std::sqrt(static_cast<double>(graph.names.size()));
  constexpr int kRounds = 300;
  for (int round = 0; round < kRounds; ++round) {
    // Moves are summed from the old positions and applied together, so the order of the stations
    // within a round gives none an advantage.
    std::vector<MapPoint> moves(points.size(), MapPoint{0, 0});
    Repel(points, moves, k);
    Attract(graph, points, moves, k);
    // The longest step allowed: 0.101 in round 0, 0.051 in round 150 and about 0.0013 in the last,
    // so the layout settles.
    const double limit = 0.1 * (1.0 - static_cast<double>(round) / kRounds) + 0.001;
    for (std::size_t i = 0; i < points.size(); ++i) {
      moves[i].x += (0.5 - points[i].x) * 0.05, moves[i].y += (0.5 - points[i].y) * 0.05;
      const double length = std::sqrt(moves[i].x * moves[i].x + moves[i].y * moves[i].y);
      const double step = length > limit ? limit / length : 1.0;
      points[i].x += moves[i].x * step, points[i].y += moves[i].y * step;
    }
  }
  return points;
}

// Scaled into the unit square with a margin, keeping the aspect.
void Fit(std::vector<MapPoint>& points) {
  if (points.empty()) return;
  double left = points[0].x, right = left, top = points[0].y, bottom = top;
  for (const MapPoint& p : points) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  // The larger side sets one scale for both axes; the floor covers points that all coincide.
  const double span = std::max({right - left, bottom - top, 1e-9});
  for (MapPoint& p : points) {
    // The last term centres the shorter side. For points 2 wide and 1 high, x runs from 0.05 to
    // 0.95 and y from 0.275 to 0.725.
    p.x = 0.05 + 0.9 * (p.x - left) / span + 0.45 * (1 - (right - left) / span);
    p.y = 0.05 + 0.9 * (p.y - top) / span + 0.45 * (1 - (bottom - top) / span);
  }
}

}  // namespace

std::map<std::string, MapPoint> LayOutMap(const NetworkDescription& network) {
  const Graph graph = GraphOf(network);
  std::vector<MapPoint> points =
      graph.names.size() <= kForceLayoutStations ? ForceLayout(graph) : Spiral(graph.names.size());
  if (points.size() > 1) Fit(points);
  std::map<std::string, MapPoint> map;
  for (std::size_t i = 0; i < points.size(); ++i) map[graph.names[i]] = points[i];
  return map;
}

}  // namespace holva::drill
