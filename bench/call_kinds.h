// The calls the benchmark measures, each on a station in the state it
// needs: a station with thirteen neighbours whose challenges are all in
// step, 300 KB of mail waiting in its import file (or held, in rescue
// mode), and for a received message the very message a neighbour sent.
// The states are made by the drill on a star of fourteen stations.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace holva::bench {

// Words of a call; "@login" and "@confirm" stand for the answers to the
// challenge that the call before printed, from secret line 1 or 2, and
// "@received" for the received message's path.
using Words = std::vector<std::string>;

struct CallKind {
  std::string name;
  std::string station;        // the state it starts from
  std::vector<Words> before;  // calls that bring the dialogue to it, not measured
  Words words;                // the call measured
};

struct Stations {
  std::map<std::string, std::filesystem::path> states;  // name: a station directory
  std::string sysop;
};

// Lays the states out under `work`, running the drill with `holvaSim`.
Stations MakeStations(const std::filesystem::path& work, const std::string& holvaSim);

const std::vector<CallKind>& CallKinds();

// A fresh copy of a state in `directory`, with the calls before done by
// `holva`; returns the measured call's words.
Words Prepare(const Stations& stations, const CallKind& kind,
              const std::filesystem::path& directory, const std::string& holva);

}  // namespace holva::bench
