// A dry run of a real station: what the drill takes from its directory (its
// callsign, sysop, neighbour list and password file) to rehearse it among
// simulated neighbours, in a sandbox of its own. The real directory is only
// read, never written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "drill/network/network.h"
#include "drill/network/station_layout.h"

namespace holva::drill {

struct RealStation {
  NetworkDescription network;  // the station first, then one simulated station per neighbour
  NetworkSecrets secrets;
  int codeIndex = 1;
};

// The lines of a station's file that are not comments ("#" in the first
// column), up to its end-of-file mark.
std::vector<std::string> ConfigurationLines(const std::string& bytes);
// The code index of a password file's lines (without comments), as the
// reports show it: line 9 when it is 1 to 5, else "?". Any other text
// there may be a secret line of a file with a line too many.
std::string ShownCodeIndex(const std::vector<std::string>& passwordLines);

// The station's callsign, sysop, neighbours and entry lines as its
// HOLVA.SYS (`config`, the file `file`) holds them. Throws
// std::runtime_error, its text beginning with `file`, when it has not
// seven settings or names the station or a neighbour by what is no
// callsign.
StationDescription StationOfHolvaSys(const std::string& config, const std::string& file);

// Throws std::runtime_error when the station's files cannot be read, or
// when they name the station or a neighbour by what is no callsign.
RealStation ReadRealStation(const std::filesystem::path& directory);

// A real network: one station a directory, each with its own neighbour list
// and password file as they stand (`entryLines`, `passwordFile`), in the
// order given. The directories are only read; a station or a neighbour
// named by what is no callsign is refused as ReadRealStation refuses it.
NetworkDescription ReadRealNetwork(const std::vector<std::filesystem::path>& directories);

}  // namespace holva::drill
