// holva-setup: makes a HOLVA station directory from the host's configuration.
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "setup/station_setup.h"

namespace {

constexpr int kUsage = 64;

const char* kUsageText =
    "usage: holva-setup --fbb-conf FILE --station DIR [--neighbour CALL[=HOST:PORT]]...\n"
    "                   [--callsign CALL] [--sysop CALL] [--passwords FILE]\n"
    "                   [--rescue-data DIR] [--holva PATH] [--forward-port LETTER]\n"
    "                   [--edit-host]\n"
    "  Makes the station directory DIR: HOLVA.SYS (with comments), a new network\n"
    "  password file (or a copy of --passwords), the mode file, host/INIT.SRV and\n"
    "  host/INIT.RAV made from the host's FILE, and a rescue data directory the\n"
    "  host starts on without a question, sharing the host's user and BID\n"
    "  databases with the normal one. Prints the forward block of each neighbour\n"
    "  that the host's forward.sys lacks (over the radio, or over telnet to\n"
    "  HOST:PORT, on the host's port LETTER, default A). Never overwrites a\n"
    "  station file; changes the host's own files (reject.sys, forward.sys,\n"
    "  bbs.sys, each kept as NAME.orig) only with --edit-host.\n";

bool Parse(int argc, char** argv, holva::setup::SetupRequest& request) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--edit-host") {
      request.editHost = true;
      continue;
    }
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
    } else {
      return false;
    }
  }
  return !request.hostConfig.empty() && !request.station.empty() && request.station[0] == '/';
}

std::string SiblingHolva() {
  const std::string self = holva::platform::OwnProgramPath();
  return self.substr(0, self.rfind('/') + 1) + "holva";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsageText;
    return 0;
  }
  holva::setup::SetupRequest request;
  if (!Parse(argc, argv, request)) {
    std::cerr << kUsageText << "  (the station directory is an absolute path)\n";
    return kUsage;
  }
  if (request.holva.empty()) request.holva = SiblingHolva();
  const holva::setup::SetupResult result = holva::setup::SetUpStation(request);
  for (const std::string& line : result.report) {
    (result.done ? std::cout : std::cerr) << "holva-setup: " << line << "\n";
  }
  return result.done ? 0 : 1;
}
