// What a station's files say after an exercise: its mode, code index, held
// mail, pending stations and the challenges it shares with each neighbour.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "drill/network/host_network.h"

namespace holva::drill {

struct NeighbourEntry {
  std::string received;  // columns 8 to 21, trimmed
  std::string sent;      // columns 23 to 36, trimmed
};

struct StationState {
  bool up = true;
  std::string modeWord;          // the mode file's first line
  std::string messageDirectory;  // what INIT.SRV names
  std::string mode;              // HAM, RAVA, or what is wrong
  std::string codeIndex;
  bool heldMail = false;
  int heldOrdinary = 0;     // users' messages in what HOLVA set aside (MAIL.$$$)
  int waitingOrdinary = 0;  // users' messages in the import file
  std::vector<std::string> pending;
  std::map<std::string, NeighbourEntry> entries;
  int sysopNotices = 0;
};

// A line of the neighbour list that names a neighbour, taken into the
// entries by its callsign (its first six columns); other lines are left.
void AddEntry(const std::string& line, std::map<std::string, NeighbourEntry>& entries);

StationState InspectStation(const HostNetwork& network, const std::string& station);
// Every station of the network, read at once on the network's cores.
using NetworkStates = std::map<std::string, StationState>;
NetworkStates InspectStations(const HostNetwork& network, const std::vector<std::string>& stations);
NetworkStates InspectAllStations(const HostNetwork& network);

// Both challenges of a link in step: each side's received positions are the
// other side's sent positions.
bool ChallengesInStep(const StationState& a, const std::string& aCall, const StationState& b,
                      const std::string& bCall);

}  // namespace holva::drill
