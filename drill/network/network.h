// A rescue network as the drill sees it: the stations, their sysops and the
// neighbour links, with optional faults for exercises. Written in a small
// text format, or generated (ring, line, star, grid, random mesh).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace holva::drill {

struct StationDescription {
  std::string callsign;
  std::string sysop = "SYSOP";
  std::vector<std::string> neighbours;  // in the order of HOLVA.SYS
  // Faults for exercises.
  bool noTrailingSeparator = false;  // configuration line 5 without its "/"
  bool lowercaseMode = false;        // the mode file says "ham"
  bool lowercaseFiles = false;       // the host keeps init.srv and dirmes.sys
  bool foreignCodes = false;         // a password file with other code words
  std::vector<std::string> missingFiles;
  // The neighbour list as a real station's HOLVA.SYS holds it (its lines
  // verbatim); empty: one fresh entry per neighbour.
  std::vector<std::string> entryLines;
  // The password file as a real station holds it (verbatim); empty: the
  // network's.
  std::string passwordFile;
  // The mode file as holva-setup writes it, or as a real station holds it
  // (verbatim; empty when it has none).
  std::string modeFile = "HAM\r\n";

  bool Lists(const std::string& neighbour) const;
};

struct NetworkDescription {
  std::vector<StationDescription> stations;
  StationDescription* Find(const std::string& callsign);
  const StationDescription* Find(const std::string& callsign) const;
};

// Lines of the form (with "#" comments and blank lines between):
//   station CALL [sysop=CALL] [no-trailing-separator] [lowercase-mode]
//                [lowercase-files] [foreign-codes] [missing=FILE]...
//   link CALL CALL [oneway]
NetworkDescription ParseNetwork(const std::string& text);

// "ring:N", "line:N", "star:N", "grid:WxH", "mesh:N:DEGREE", "sample",
// or the name of a file in the format above.
NetworkDescription LoadNetwork(const std::string& nameOrPath, std::uint64_t seed);

NetworkDescription RingNetwork(int stations);
NetworkDescription LineNetwork(int stations);
NetworkDescription StarNetwork(int stations);
NetworkDescription GridNetwork(int width, int height);
// A connected random mesh whose mean degree is about `degree`; no station
// gets more than 13 neighbours, all that HOLVA.SYS's table holds.
NetworkDescription MeshNetwork(int stations, double degree, std::uint64_t seed);
NetworkDescription SampleNetwork();

// How many stations LoadNetwork would make, told from the name alone (a
// file's "station" lines counted), so that a network too large for the
// machine is refused before anything is made.
double StationsOf(const std::string& nameOrPath);

std::string GeneratedCallsign(int index);
// Throws std::runtime_error, its text beginning with `where`, unless the
// name is a callsign (IsCallsign, core/callsign.h): each station is laid
// out in the work directory under its name, so a name from a file (a
// network file, a station's HOLVA.SYS) that is a path ("/srv/Z",
// "../Q9") would have the drill write wherever the file says.
void RequireCallsign(const std::string& name, const std::string& where);
void Link(NetworkDescription& network, const std::string& a, const std::string& b,
          bool oneway = false);

}  // namespace holva::drill
