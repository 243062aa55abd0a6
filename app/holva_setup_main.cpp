// holva-setup: makes a HOLVA station directory from the host's configuration.
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "setup/station_setup.h"
#include "setup/station_undo.h"

namespace {

constexpr int kUsage = 64;
// The station made, a host file it was to edit left as it was.
constexpr int kHostFileLeft = 2;

const char* kUsageText =
    "usage: holva-setup --fbb-conf FILE --station DIR [--neighbour CALL[=HOST:PORT]]...\n"
    "                   [--callsign CALL] [--sysop CALL] [--passwords FILE]\n"
    "                   [--rescue-data DIR] [--holva PATH] [--forward-port LETTER]\n"
    "                   [--telnet-port PORT] [--edit-host]\n"
    "       holva-setup --undo --fbb-conf FILE --station DIR\n"
    "  Makes the station directory DIR: HOLVA.SYS (with comments), a new network\n"
    "  password file (or a copy of --passwords), the mode file, host/INIT.SRV and\n"
    "  host/INIT.RAV made from the host's FILE, and a rescue data directory the\n"
    "  host starts on without a question, sharing the host's user and BID\n"
    "  databases with the normal one. Prints the forward block of each neighbour\n"
    "  that the host's forward.sys lacks (over the radio, or over telnet to\n"
    "  HOST:PORT, on the host's port LETTER, default A; over telnet on the\n"
    "  telnet port PORT that it sets up in port.sys, or prints the lines of).\n"
    "  Never overwrites a station file; changes the host's own files\n"
    "  (reject.sys, forward.sys, bbs.sys, port.sys, each kept as NAME.orig with\n"
    "  its owner and mode) and links the host's data tree where its fbb.conf\n"
    "  looks for it only with --edit-host. --undo gives the host its NAME.orig\n"
    "  files back, removes the links holva-setup made, and says what it left.\n";

// A TCP port as the sysop types it: decimal digits only; -1 otherwise, which
// the set-up refuses with its reason.
int TcpPort(const std::string& word) {
  // At most five characters get through, so the sum below stays at 99999 or less and cannot
  // overflow an int.
  if (word.empty() || word.size() > 5) return -1;
  int port = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return -1;
    // "8010" grows as 8, 80, 801, 8010; leading zeros add nothing, so "00080" gives 80.
    port = port * 10 + (c - '0');
  }
  // A typed 0 is refused because OnlyWhatUndoTakes reads a telnetPort of 0 as the option not
  // given.
  return port == 0 ? -1 : port;
}

// Fills request and undo from left to right. A repeated option keeps its last value, except
// --neighbour, which adds one more each time. On false the request may be half filled, and main
// drops it.
bool ParseOptions(int argc, char** argv, holva::setup::SetupRequest& request, bool& undo) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // The two switches come before the test for a following word, since they take no value and may
    // stand last.
    if (arg == "--edit-host" || arg == "--undo") {
      (arg == "--undo" ? undo : request.editHost) = true;
      continue;
    }
    // Every option below reads argv[++i], which this test keeps inside the array. The next word is
    // taken as the value whatever it looks like: "--station --undo" makes "--undo" the station,
    // which the last line then refuses for lack of a leading slash.
    if (!hasValue) return false;
    if (arg == "--fbb-conf") {
      request.hostConfig = argv[++i];
    } else if (arg == "--station") {
      request.station = argv[++i];
    } else if (arg == "--neighbour") {
      request.neighbours.push_back(argv[++i]);
    } else if (arg == "--callsign") {
      request.callsign = argv[++i];
    } else if (arg == "--sysop") {
      request.sysop = argv[++i];
    } else if (arg == "--passwords") {
      request.passwords = argv[++i];
    } else if (arg == "--rescue-data") {
      request.rescueData = argv[++i];
    } else if (arg == "--holva") {
      request.holva = argv[++i];
    } else if (arg == "--forward-port") {
      request.forwardPort = argv[++i];
    } else if (arg == "--telnet-port") {
      request.telnetPort = TcpPort(argv[++i]);
      if (request.telnetPort < 0) return false;
    } else {
      return false;
    }
  }
  // An empty value counts the same as a missing option, and a relative station path is refused
  // here.
  return !request.hostConfig.empty() && !request.station.empty() && request.station[0] == '/';
}

// --undo takes only the two paths that name the station and its host.
bool OnlyWhatUndoTakes(const holva::setup::SetupRequest& request) {
  // A default request supplies the forward port to compare with. The test is by value, so an
  // option typed with its default passes as not given. A new field of SetupRequest that --undo
  // must not take needs its own term here.
  const holva::setup::SetupRequest plain;
  return !request.editHost && request.neighbours.empty() && request.callsign.empty() &&
         request.sysop.empty() && request.passwords.empty() && request.rescueData.empty() &&
         request.holva.empty() && request.telnetPort == 0 &&
         request.forwardPort == plain.forwardPort;
}

// A finished run reports on standard output and exits with 0 or kHostFileLeft; one that is not
// done reports on standard error and exits with 1, whatever hostFileLeft says.
int Report(const holva::setup::SetupResult& result) {
  for (const std::string& line : result.report) {
    (result.done ? std::cout : std::cerr) << "holva-setup: " << line << "\n";
  }
  if (!result.done) return 1;
  return result.hostFileLeft ? kHostFileLeft : 0;
}

std::string SiblingHolva() {
  const std::string self = holva::platform::OwnProgramPath();
  // "/usr/bin/holva-setup" gives "/usr/bin/holva". Without a slash rfind returns npos, npos + 1
  // wraps to 0, and plain "holva" is left.
  return self.substr(0, self.rfind('/') + 1) + "holva";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsageText;
    return 0;
  }
  holva::setup::SetupRequest request;
  bool undo = false;
  // The undo test waits until all words are parsed, so --undo may stand anywhere among them.
  if (!ParseOptions(argc, argv, request, undo) || (undo && !OnlyWhatUndoTakes(request))) {
    std::cerr << kUsageText << "  (the station directory is an absolute path)\n";
    return kUsage;
  }
  if (undo) return Report(holva::setup::UndoStation({request.hostConfig, request.station}));
  // Filled in only after the undo check, which demands an empty holva and would otherwise refuse
  // every --undo.
  if (request.holva.empty()) request.holva = SiblingHolva();
  return Report(holva::setup::SetUpStation(request));
}
