/*
 * Turns station directories into descriptions, either one real station amid simulated neighbours
 * or a network of real ones. Both ways go through one private reader, which takes HOLVA.SYS first,
 * because two of its settings name the password file and the mode file. Comment lines are skipped
 * but blank lines count, so a line's place decides its meaning. A missing HOLVA.SYS or password
 * file, too few lines in either, or a name that is no callsign ends in an exception.
 */
#include "drill/analysis/real_station.h"

#include <stdexcept>

#include "drill/network/files.h"
#include "drill/network/mail.h"

namespace holva::drill {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSettings = 7;

// "OH2BBB 1 2" gives "OH2BBB". Without a space, find returns npos and the whole line is taken,
// then cut to six characters.
std::string NeighbourOf(const std::string& entry) {
  const std::string callsign = entry.substr(0, entry.find(' '));
  return callsign.substr(0, 6);
}

bool NamesANeighbour(const std::string& line) {
  return !line.empty() && line[0] != ' ' && line[0] != '#';
}

// The neighbour list: every line after the seventh setting, as it stands.
// A neighbour's name is a station's name in the rehearsal, whatever the
// line holds: one that is no callsign is refused before anything is made.
void ReadNeighbourList(const std::string& config, const std::string& file,
                       StationDescription& station) {
  std::vector<std::string> all = SplitLines(config.substr(0, config.find('\x1A')));
  for (std::size_t counted = 0, i = 0; i < all.size(); ++i) {
    if (counted >= kSettings) {
      station.entryLines.push_back(all[i]);
      if (!NamesANeighbour(all[i])) continue;
      station.neighbours.push_back(NeighbourOf(all[i]));
      RequireCallsign(station.neighbours.back(),
                      file + ":" + std::to_string(i + 1) + ": the neighbour");
    } else if (all[i].empty() || all[i][0] != '#') {
      ++counted;
    }
  }
}

// The station's callsign, sysop and neighbour list, and its password file
// as it stands.
StationDescription ReadStationFiles(const fs::path& directory) {
  if (!fs::exists(directory / "HOLVA.SYS")) {
    throw std::runtime_error("no HOLVA.SYS in " + directory.string());
  }
  const std::string config = ReadBytes(directory / "HOLVA.SYS");
  // Throws below seven settings, so settings[2] and settings[5] exist from here on.
  StationDescription station = StationOfHolvaSys(config, (directory / "HOLVA.SYS").string());
  const std::vector<std::string> settings = ConfigurationLines(config);
  const fs::path passwords = directory / settings[2];
  if (!fs::exists(passwords)) {
    throw std::runtime_error("no password file " + passwords.string());
  }
  station.passwordFile = ReadBytes(passwords);
  const fs::path mode = directory / settings[5];
  // The mode file may be absent. A blank setting makes the path the directory itself, which is no
  // regular file, so that too gives empty text.
  station.modeFile = fs::is_regular_file(mode) ? ReadBytes(mode) : "";
  if (ConfigurationLines(station.passwordFile).size() < 9) {
    throw std::runtime_error("the password file has not nine lines: " + passwords.string());
  }
  return station;
}

}  // namespace

std::vector<std::string> ConfigurationLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(bytes.substr(0, bytes.find('\x1A')))) {
    if (line.empty() || line[0] != '#') lines.push_back(line);
  }
  return lines;
}

StationDescription StationOfHolvaSys(const std::string& config, const std::string& file) {
  const std::vector<std::string> settings = ConfigurationLines(config);
  if (settings.size() < kSettings) throw std::runtime_error(file + " has not seven settings");
  StationDescription station;
  station.callsign = settings[0];
  RequireCallsign(station.callsign, file + ": the station's own callsign");
  station.sysop = settings[3];
  ReadNeighbourList(config, file, station);
  return station;
}

std::string ShownCodeIndex(const std::vector<std::string>& passwordLines) {
  if (passwordLines.size() < 9) return "?";
  const std::string& index = passwordLines[8];
  // "3" is shown as it stands; "6" and "12" give "?".
  return index.size() == 1 && index[0] >= '1' && index[0] <= '5' ? index : "?";
}

RealStation ReadRealStation(const fs::path& directory) {
  StationDescription station = ReadStationFiles(directory);
  const std::vector<std::string> passwords = ConfigurationLines(station.passwordFile);
  RealStation real;
  for (int k = 0; k < 3; ++k) real.secrets.secretLines[k] = passwords[k];
  for (int k = 0; k < 5; ++k) real.secrets.codeWords[k] = passwords[3 + k];
  real.codeIndex = std::atoi(passwords[8].c_str());
  station.passwordFile.clear();  // laid out from the secrets, at the index
  // Copied, not moved: the loop below still reads its neighbours and callsign.
  real.network.stations.push_back(station);
  for (const std::string& neighbour : station.neighbours) {
    StationDescription simulated;
    simulated.callsign = neighbour;
    simulated.sysop = "SIMSYS";
    // Lists the real station back, so that the link is named on both sides.
    simulated.neighbours = {station.callsign};
    real.network.stations.push_back(simulated);
  }
  return real;
}

NetworkDescription ReadRealNetwork(const std::vector<fs::path>& directories) {
  NetworkDescription network;
  for (const fs::path& directory : directories) {
    StationDescription station = ReadStationFiles(directory);
    if (network.Find(station.callsign)) {
      throw std::runtime_error("two stations " + station.callsign + ": " + directory.string());
    }
    network.stations.push_back(std::move(station));
  }
  return network;
}

}  // namespace holva::drill
