// holva-setup: a station directory made from the host's configuration, the
// station's callsign, sysop and neighbours. It never overwrites a station
// file, and touches the host's own files only when asked to.
#pragma once

#include <string>
#include <vector>

namespace holva::setup {

struct SetupRequest {
  std::string hostConfig;  // the host's fbb.conf
  std::string station;     // the HOLVA directory to make, absolute
  std::string callsign;    // empty: from the host's configuration
  std::string sysop;       // empty: from the host's configuration
  // Each "CALL" (reached over the radio) or "CALL=HOST:PORT" (its host's
  // telnet port).
  std::vector<std::string> neighbours;
  std::string forwardPort = "A";  // the host's port that forward blocks use
  std::string passwords;          // a network password file to import; empty: a new one
  std::string rescueData;         // empty: <station>/rescue-data/
  std::string holva;              // the holva program to run
  int telnetPort = 0;             // the host's telnet port to set up in port.sys; 0: none
  // Edit the host's reject.sys, forward.sys, bbs.sys and port.sys too, and
  // link its data tree where its configuration names it.
  bool editHost = false;
};

struct SetupResult {
  bool done = false;
  // The station was made, but a host file that --edit-host was to edit
  // could not be written: the host is not ready, and the run must not end
  // as if it were.
  bool hostFileLeft = false;
  std::vector<std::string> report;  // what was made, or why nothing was
};

SetupResult SetUpStation(const SetupRequest& request);

// HOLVA.SYS of a new station, every setting explained in a comment.
std::string StationConfig(const std::string& callsign, const std::string& importPath,
                          const std::string& sysop, const std::vector<std::string>& neighbours);

}  // namespace holva::setup
