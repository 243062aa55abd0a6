#include "layering_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace holva::layering {

namespace {

using Names = std::vector<std::string>;

// A part of the tree: the folders whose files it may use (with their
// subfolders; "drill/network" is one too), and single files of other folders
// that it may use, with whatever those reach.
struct Part {
  std::string name;  // as a violation names it
  Names folders;
  Names files;
};

// The parts outside the program, as a violation names them. The drill is
// four parts, each using those before it, and its program (the files of
// drill/ itself) uses them all:
//   network <- analysis <- exercise <- report <- holva-drill
constexpr std::string_view kDrillsNetwork = "the drill's network";
constexpr std::string_view kDrillsAnalysis = "the drill's analysis";
constexpr std::string_view kDrillsExercises = "the drill's exercises";
constexpr std::string_view kDrillsReports = "the drill's reports";
constexpr std::string_view kDrillsProgram = "the drill's program";
constexpr std::string_view kHostTests = "the host tests";
constexpr std::string_view kBenchmark = "the benchmark";
constexpr std::string_view kUnitTests = "the unit tests and fuzz targets";
constexpr std::string_view kEndToEndTests = "the end-to-end tests";

// The layers of the program, bottom up.
const Names kLayers = {"platform", "core", "alarm", "mode", "dialogue", "server", "setup", "app"};

// What the drill takes of the program: core's code page 437 table, its
// callsign rule and its text for the terminal, the fingerprint of a
// password file that the stations' readiness reports carry, the simulated
// platform's restart status, and the version it prints as the other
// programs do. It reads HOLVA's messages and the reports with its own
// tables.
const Names kDrillsShare = {"core/cp437.h",           "core/callsign.h",
                            "core/terminal_text.h",   "core/password_fingerprint.h",
                            "platform/sim_control.h", "core/version.h"};

Names With(Names names, const Names& more) {
  names.insert(names.end(), more.begin(), more.end());
  return names;
}

const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = {
      {"platform", {"platform"}, {}},
      {"core", {"core", "platform"}, {}},
      {"alarm", {"alarm", "core", "platform"}, {}},
      {"mode", {"mode", "core", "platform"}, {}},
      {"dialogue", {"dialogue", "alarm", "mode", "core", "platform"}, {}},
      {"server", {"server", "alarm", "mode", "core", "platform"}, {}},
      {"setup", {"setup", "dialogue", "server", "alarm", "mode", "core", "platform"}, {}},
      {"app", {"app", "setup", "dialogue", "server", "alarm", "mode", "core", "platform"}, {}},
      {std::string(kDrillsNetwork), {"drill/network"}, kDrillsShare},
      {std::string(kDrillsAnalysis), {"drill/analysis", "drill/network"}, kDrillsShare},
      {std::string(kDrillsExercises),
       {"drill/exercise", "drill/analysis", "drill/network"},
       kDrillsShare},
      {std::string(kDrillsReports),
       {"drill/report", "drill/exercise", "drill/analysis", "drill/network"},
       kDrillsShare},
      {std::string(kDrillsProgram), {"drill"}, kDrillsShare},
      // They run the production program as the host does, and drive the
      // host with the drill's processes.
      {std::string(kHostTests),
       {"hosttest", "drill"},
       With(kDrillsShare, {"tests/temporary_directory.h"})},
      {std::string(kBenchmark), {"bench", "drill"}, kDrillsShare},
      // They run the program's operations in process.
      {std::string(kUnitTests), With(kLayers, {"tests"}), {}},
      // They run the programs as processes, and compare the version those
      // print.
      {std::string(kEndToEndTests), {"tests", "drill"}, With(kDrillsShare, {"core/version.h"})},
  };
  return parts;
}

// Where a file outside the program's layers belongs, and a test or fuzz
// target in a layer: the first row whose path starts as the file's and
// whose ending it has (and, for a row of one folder alone, that lies in no
// subfolder of it). Any other file of a layer belongs to its layer.
struct Placement {
  std::string_view start;
  std::string_view ending;
  std::string_view part;
  bool subfolders = true;
};

const Placement kPlacements[] = {
    // The benchmark's clock and restart are sources of its own platform
    // libraries.
    {"bench/instant_clock.cpp", "", "platform"},
    {"bench/harmless_restart.cpp", "", "platform"},
    {"bench/", "", kBenchmark},
    {"hosttest/", "", kHostTests},
    // The drill's own tests are built with the end-to-end tests.
    {"drill/", "_test.cpp", kEndToEndTests},
    {"drill/network/", "", kDrillsNetwork},
    {"drill/analysis/", "", kDrillsAnalysis},
    {"drill/exercise/", "", kDrillsExercises},
    {"drill/report/", "", kDrillsReports},
    // holva-drill's own files; a folder of the drill that is none of its
    // parts belongs to no part, so that no new folder passes the direction by.
    {"drill/", "", kDrillsProgram, false},
    // The unit tests' and fuzz targets' stations; the rest of tests/ is the
    // end-to-end tests' or shared by all tests.
    {"tests/station_fixture.", "", kUnitTests},
    {"tests/host_station.", "", kUnitTests},
    {"tests/fuzz_station.", "", kUnitTests},
    {"tests/fuzz_cost_main.cpp", "", kUnitTests},
    {"tests/", "", kEndToEndTests},
    {"", "_test.cpp", kUnitTests},
    {"", "_fuzz.cpp", kUnitTests},
};

std::string FolderOf(const std::string& file) { return file.substr(0, file.find('/')); }

std::string PartNameOf(const std::string& file) {
  for (const Placement& row : kPlacements) {
    const bool inSubfolder = file.find('/', row.start.size()) != std::string::npos;
    if (file.starts_with(row.start) && file.ends_with(row.ending) &&
        (row.subfolders || !inSubfolder)) {
      return std::string(row.part);
    }
  }
  return FolderOf(file);
}

const Part* PartOf(const std::string& file) {
  const std::string name = PartNameOf(file);
  for (const Part& part : Parts()) {
    if (part.name == name) return &part;
  }
  return nullptr;
}

// The single files of a part and all they reach.
std::set<std::string> ShareOf(const Part& part, const IncludeGraph& graph) {
  std::set<std::string> share(part.files.begin(), part.files.end());
  for (const std::string& file : part.files) {
    const auto found = graph.find(file);
    if (found != graph.end()) share.insert(found->second.begin(), found->second.end());
  }
  return share;
}

bool MayUse(const Part& part, const std::set<std::string>& share, const std::string& file) {
  return share.contains(file) ||
         std::any_of(part.folders.begin(), part.folders.end(),
                     [&](const std::string& folder) { return file.starts_with(folder + "/"); });
}

}  // namespace

std::vector<std::string> CheckedFolders() {
  return With(kLayers, {"drill", "hosttest", "bench", "tests"});
}

std::vector<std::string> SingleFilesOfTheRules() {
  std::set<std::string> files;
  for (const Part& part : Parts()) files.insert(part.files.begin(), part.files.end());
  return std::vector<std::string>(files.begin(), files.end());
}

std::vector<std::string> LayeringViolations(const IncludeGraph& graph) {
  std::vector<std::string> violations;
  std::map<const Part*, std::set<std::string>> shares;
  for (const auto& [file, reach] : graph) {
    const Part* part = PartOf(file);
    if (part == nullptr) {
      violations.push_back(file + " belongs to no part of the tree");
      continue;
    }
    const auto [share, isNew] = shares.try_emplace(part);
    if (isNew) share->second = ShareOf(*part, graph);
    for (const std::string& reached : reach) {
      if (!MayUse(*part, share->second, reached)) {
        violations.push_back(file + " reaches " + reached + ", which " + part->name +
                             " may not use");
      }
    }
  }
  return violations;
}

}  // namespace holva::layering
