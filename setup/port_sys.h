// The host's port list port.sys and the telnet port that forwarding to a
// neighbour's host over TCP needs. The host's own set-up asks only about
// radio ports; a telnet port is a line of the interface list (interface 9,
// the TCP port in hex, baud 0) and a line of the port table on it whose
// mode begins with T. The first line that is not a comment counts both
// lists ("ports TNCs", port 0, the file forward, not counted). Text in,
// text out, so the rules are tested on strings.
#pragma once

#include <string>

namespace holva::setup {

struct TelnetPortPlan {
  std::string problem;                  // why port.sys cannot be given the port; empty when it can
  bool present = false;                 // port.sys has the port already
  char letter = 0;                      // the forward port letter it has (A for port 1)
  std::string interfaceLine, portLine;  // the lines added, empty when present
  std::string text;                     // port.sys with the port
};

// port.sys with a telnet port on `tcpPort`, forwarding every minute.
TelnetPortPlan WithTelnetPort(const std::string& portSys, int tcpPort);

// Whether port.sys has any telnet port at all.
bool HasTelnetPort(const std::string& portSys);

// The TCP port as port.sys writes it: hex, upper case ("189C" for 6300).
std::string HexPort(int tcpPort);

}  // namespace holva::setup
