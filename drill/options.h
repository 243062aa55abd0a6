// holva-drill's command line: its options, each checked before anything is
// made, and the usage text that a wrong word is answered with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "drill/network/host_timing.h"

namespace holva::drill {

// What the command line asks for.
struct Options {
  std::string holva;
  std::string work;
  std::uint64_t seed = 1;
  bool quiet = false;
  bool transcript = false;
  bool stats = false;
  bool reorder = false;
  int jobs = 0;                       // 0: one per core
  int ordinary = 0;                   // users' messages a station at each operator's step
  HostTiming timing;                  // how long the hosts take
  std::string station;                // a real station's directory, rehearsed in a sandbox
  std::vector<std::string> stations;  // real stations' directories, the network rehearsed
  std::vector<std::string> reports;   // files and directories of the stations' readiness reports
  std::string passwords;              // the coordinator's copy of the password file
  std::vector<std::string> without;   // stations out and links cut
  std::string html, json;             // the reports beside the text
  std::string network;
  std::vector<std::string> exercises;
};

extern const char* const kUsageText;

// A whole number of decimal digits, told in words when it is none: the
// library's own exceptions say only "stoi".
std::uint64_t WholeNumber(const std::string& option, const std::string& text, std::uint64_t least);

// Throws std::runtime_error, its text saying what is wrong, for a word that
// is no option, a value missing or out of range, options that go only
// together or only apart, and a report's file that cannot be written.
Options ParseOptions(int argc, char** argv);

}  // namespace holva::drill
