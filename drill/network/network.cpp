/*
 * Builds a network as stations that each list their neighbours by callsign, either from text or by
 * generating a ring, line, star, grid or mesh. LoadNetwork chooses by the word before the first
 * colon and takes a string that fits no shape as the path of a file for ParseNetwork. In both ways
 * a station must be in the network before a link names it, because Link looks up its ends.
 * StationsOf gives the size for the same strings without generating those shapes. Bad input leaves
 * as an exception.
 */
#include "drill/network/network.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/callsign.h"

namespace holva::drill {

namespace {

// Only MeshNetwork keeps to this: the centre of a star lists every other station.
constexpr int kMostNeighbours = 13;

[[noreturn]] void Fail(int lineNumber, const std::string& what) {
  throw std::runtime_error("network line " + std::to_string(lineNumber) + ": " + what);
}

// A file that missing= takes away lies in the station's directory: a
// relative path that never climbs out of it.
bool NamesAFileOfTheStation(const std::string& path) {
  // A root name is tested apart from a root directory, since on Windows "C:x" has the first
  // without the second. Whole parts are compared, so "a..b" passes, while "host/../x" is refused
  // although it stays inside.
  const std::filesystem::path file(path);
  if (path.empty() || file.has_root_name() || file.has_root_directory()) return false;
  return std::none_of(file.begin(), file.end(), [](const auto& part) { return part == ".."; });
}

// A second sysop= replaces the first, while each missing= adds one more file.
void ApplyOption(StationDescription& station, const std::string& option, int lineNumber) {
  if (option.rfind("sysop=", 0) == 0) {
    station.sysop = option.substr(6);
  } else if (option == "no-trailing-separator") {
    station.noTrailingSeparator = true;
  } else if (option == "lowercase-mode") {
    station.lowercaseMode = true;
  } else if (option == "lowercase-files") {
    station.lowercaseFiles = true;
  } else if (option == "foreign-codes") {
    station.foreignCodes = true;
  } else if (option.rfind("missing=", 0) == 0) {
    if (!NamesAFileOfTheStation(option.substr(8))) {
      Fail(lineNumber, "'" + option +
                           "' names no file of the station's directory: a relative "
                           "path without '..' (missing=host/INIT.RAV)");
    }
    station.missingFiles.push_back(option.substr(8));
  } else {
    Fail(lineNumber, "unknown station option '" + option + "'");
  }
}

void ParseStation(NetworkDescription& network, std::istringstream& words, int lineNumber) {
  StationDescription station;
  words >> station.callsign;
  RequireCallsign(station.callsign, "network line " + std::to_string(lineNumber) + ": the station");
  if (network.Find(station.callsign)) Fail(lineNumber, "station listed twice");
  for (std::string option; words >> option;) ApplyOption(station, option, lineNumber);
  network.stations.push_back(station);
}

void ParseLink(NetworkDescription& network, std::istringstream& words, int lineNumber) {
  std::string a, b, option;
  words >> a >> b >> option;
  // Find sees only the stations read so far, so a link line must come after both its station
  // lines. This check also guards Link, which dereferences what Find returns.
  if (!network.Find(a) || !network.Find(b)) Fail(lineNumber, "a link between unknown stations");
  if (!option.empty() && option != "oneway") Fail(lineNumber, "unknown link option");
  Link(network, a, b, option == "oneway");
}

// stoi stops at the first character that is no digit: "12x" gives 12 with 2 of 3 characters used,
// and is refused. Text without a number, or one too large for an int, throws from stoi itself.
int Number(const std::string& text) {
  std::size_t used = 0;
  const int value = std::stoi(text, &used);
  if (used != text.size() || value < 1) throw std::runtime_error("bad number '" + text + "'");
  return value;
}

// An empty field at the end is not returned: "ring:" gives "ring" alone, so LoadNetwork finds one
// field instead of two and takes the string as a path.
std::vector<std::string> Fields(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(text);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

NetworkDescription Stations(int count) {
  NetworkDescription network;
  for (int i = 0; i < count; ++i) {
    StationDescription station;
    station.callsign = GeneratedCallsign(i);
    network.stations.push_back(station);
  }
  return network;
}

// One list is enough to look at, as LinkByIndex enters every link at both ends.
bool Linked(const NetworkDescription& network, int a, int b) {
  const auto& list = network.stations[a].neighbours;
  return std::find(list.begin(), list.end(), network.stations[b].callsign) != list.end();
}

// As Link, for a generated network whose stations are known by place.
void LinkByIndex(NetworkDescription& network, int a, int b) {
  // Places spare the two searches through the stations that Link makes for each link.
  network.stations[a].neighbours.push_back(network.stations[b].callsign);
  network.stations[b].neighbours.push_back(network.stations[a].callsign);
}

}  // namespace

// Asks in one direction only: after a oneway link from a to b, a lists b but b does not list a.
bool StationDescription::Lists(const std::string& neighbour) const {
  return std::find(neighbours.begin(), neighbours.end(), neighbour) != neighbours.end();
}

StationDescription* NetworkDescription::Find(const std::string& callsign) {
  for (StationDescription& station : stations) {
    if (station.callsign == callsign) return &station;
  }
  return nullptr;
}

const StationDescription* NetworkDescription::Find(const std::string& callsign) const {
  return const_cast<NetworkDescription*>(this)->Find(callsign);
}

// The digit is index % 10, and index / 10 is written in base 26 with the last letter turning
// fastest: 0 gives OH0AAA, 10 gives OH0AAB, 260 gives OH0ABA. Callsigns differ for every index
// from 0 to 175,759, which is 10 * 26 * 26 * 26 of them.
std::string GeneratedCallsign(int index) {
  std::string suffix;
  for (int i = 0, n = index / 10; i < 3; ++i, n /= 26) {
    suffix.insert(suffix.begin(), static_cast<char>('A' + n % 26));
  }
  return "OH" + std::to_string(index % 10) + suffix;
}

void RequireCallsign(const std::string& name, const std::string& where) {
  if (IsCallsign(name)) return;
  throw std::runtime_error(where + " '" + name +
                           "' is not a callsign of 1 to 6 letters and digits: the drill lays out "
                           "each station in its work directory under its callsign");
}

// Both ends must be in the network, as Find's result is used unchecked. The names may be
// references to callsigns inside the network, as the generators pass them: adding to a neighbour
// list moves no station.
void Link(NetworkDescription& network, const std::string& a, const std::string& b, bool oneway) {
  network.Find(a)->neighbours.push_back(b);
  if (!oneway) network.Find(b)->neighbours.push_back(a);
}

NetworkDescription ParseNetwork(const std::string& text) {
  NetworkDescription network;
  std::istringstream lines(text);
  int lineNumber = 0;
  for (std::string line; std::getline(lines, line);) {
    ++lineNumber;
    // A '#' hides the rest of the line; without one, find gives npos and the whole line is read.
    // Blank lines and lines of comment alone are skipped below but still counted, so that an error
    // names the line of the text.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string keyword;
    if (!(words >> keyword)) continue;
    if (keyword == "station") {
      ParseStation(network, words, lineNumber);
    } else if (keyword == "link") {
      ParseLink(network, words, lineNumber);
    } else {
      Fail(lineNumber, "expected 'station' or 'link', found '" + keyword + "'");
    }
  }
  return network;
}

NetworkDescription RingNetwork(int stations) {
  NetworkDescription network = Stations(stations);
  for (int i = 0; i < stations && stations > 1; ++i) {
    const int next = (i + 1) % stations;
    // With two stations the second step would link 1 back to 0, the pair already linked. A single
    // station never enters the loop, or it would become its own neighbour.
    if (stations == 2 && i == 1) break;
    Link(network, network.stations[i].callsign, network.stations[next].callsign);
  }
  return network;
}

NetworkDescription LineNetwork(int stations) {
  NetworkDescription network = Stations(stations);
  for (int i = 0; i + 1 < stations; ++i) {
    Link(network, network.stations[i].callsign, network.stations[i + 1].callsign);
  }
  return network;
}

NetworkDescription StarNetwork(int stations) {
  NetworkDescription network = Stations(stations);
  // Place 0 is the centre, so five stations get four links.
  for (int i = 1; i < stations; ++i) {
    Link(network, network.stations[0].callsign, network.stations[i].callsign);
  }
  return network;
}

NetworkDescription GridNetwork(int width, int height) {
  NetworkDescription network = Stations(width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Stations lie row by row. Each links only to the right and downwards, so that a pair comes
      // up once: 3x2 gives 4 links across and 3 down.
      const std::string& here = network.stations[y * width + x].callsign;
      if (x + 1 < width) Link(network, here, network.stations[y * width + x + 1].callsign);
      if (y + 1 < height) Link(network, here, network.stations[(y + 1) * width + x].callsign);
    }
  }
  return network;
}

NetworkDescription MeshNetwork(int stations, double degree, std::uint64_t seed) {
  NetworkDescription network = Stations(stations);
  // The standard fixes this generator's output, and the draws use % instead of a library
  // distribution, so a seed gives the same mesh with any standard library.
  std::mt19937_64 random(seed);
  auto full = [&](int i) {
    return static_cast<int>(network.stations[i].neighbours.size()) >= kMostNeighbours;
  };
  // A random tree first, so every station is reached.
  for (int i = 1; i < stations; ++i) {
    // The parent comes from the places before i, which are already joined. A free one exists: i
    // stations joined by i - 1 links have fewer than two neighbours each on average, far from the
    // limit.
    int parent = static_cast<int>(random() % i);
    while (full(parent)) parent = static_cast<int>(random() % i);
    LinkByIndex(network, i, parent);
  }
  // Each link adds to two stations' lists, hence the half: 100 stations of degree 4 want 200
  // links, 99 from the tree and 101 drawn below. Degree 1 wants 50, and the tree's 99 stay.
  const long wanted = static_cast<long>(degree * stations / 2);
  // The limit on tries ends the loop when the degree cannot be reached: 10 stations of degree 20
  // want 100 links but have only 45 pairs, so it stops after at most 5000 draws.
  for (long links = stations - 1, tries = 0; links < wanted && tries < wanted * 50; ++tries) {
    const int a = static_cast<int>(random() % stations);
    const int b = static_cast<int>(random() % stations);
    if (a == b || full(a) || full(b) || Linked(network, a, b)) continue;
    LinkByIndex(network, a, b);
    ++links;
  }
  return network;
}

// A ring of six, with a last link across it between OH2RAA and OH6RDD that makes two loops of four
// stations.
NetworkDescription SampleNetwork() {
  return ParseNetwork(
      "station OH2RAA sysop=OH2SYS\n"
      "station OH3RBB sysop=OH3SYS\n"
      "station OH5RCC sysop=OH5SYS\n"
      "station OH6RDD sysop=OH6SYS\n"
      "station OH7REE sysop=OH7SYS\n"
      "station OH8RFF sysop=OH8SYS\n"
      "link OH2RAA OH3RBB\nlink OH3RBB OH5RCC\nlink OH5RCC OH6RDD\n"
      "link OH6RDD OH7REE\nlink OH7REE OH8RFF\nlink OH8RFF OH2RAA\n"
      "link OH2RAA OH6RDD\n");
}

// Counts in double, so that a huge request can be sized: grid:100000x100000 gives 1e10, more than
// a 32-bit int holds.
double StationsOf(const std::string& nameOrPath) {
  const std::vector<std::string> fields = Fields(nameOrPath, ':');
  const std::string& kind = fields.front();
  const auto count = [](const std::string& text) { return std::stod(text); };
  if (kind == "sample") return static_cast<double>(SampleNetwork().stations.size());
  if ((kind == "ring" || kind == "line" || kind == "star") && fields.size() == 2) {
    return count(fields[1]);
  }
  if (kind == "grid" && fields.size() == 2) {
    const std::vector<std::string> size = Fields(fields[1], 'x');
    if (size.size() == 2) return count(size[0]) * count(size[1]);
  }
  if (kind == "mesh" && fields.size() == 3) return count(fields[1]);
  // A file that cannot be opened counts as 0 stations here; LoadNetwork throws for it.
  std::ifstream file(nameOrPath);
  double stations = 0;
  for (std::string line; std::getline(file, line);) stations += line.rfind("station ", 0) == 0;
  return stations;
}

// The seed matters to a mesh alone.
NetworkDescription LoadNetwork(const std::string& nameOrPath, std::uint64_t seed) {
  const std::vector<std::string> fields = Fields(nameOrPath, ':');
  const std::string& kind = fields.front();
  if (kind == "sample") return SampleNetwork();
  if (kind == "ring" && fields.size() == 2) return RingNetwork(Number(fields[1]));
  if (kind == "line" && fields.size() == 2) return LineNetwork(Number(fields[1]));
  if (kind == "star" && fields.size() == 2) return StarNetwork(Number(fields[1]));
  if (kind == "grid" && fields.size() == 2) {
    const std::vector<std::string> size = Fields(fields[1], 'x');
    // Unlike a wrong number of fields, a malformed size is an error at once and is not tried as a
    // path.
    if (size.size() != 2) throw std::runtime_error("grid:WxH");
    return GridNetwork(Number(size[0]), Number(size[1]));
  }
  if (kind == "mesh" && fields.size() == 3) {
    return MeshNetwork(Number(fields[1]), std::stod(fields[2]), seed);
  }
  std::ifstream file(nameOrPath);
  if (!file) throw std::runtime_error("no network file '" + nameOrPath + "'");
  std::ostringstream text;
  text << file.rdbuf();
  return ParseNetwork(text.str());
}

}  // namespace holva::drill
