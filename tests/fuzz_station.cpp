/*
 * Gives every fuzz input the same simulated station and takes back what the input did to it. The
 * first InputStation writes the files into memory and keeps them as an image, which each
 * destructor restores. File list, image and loaded runs last for the whole process, so an
 * InputStation must be alive before a target loads a run or touches a file.
 */
#include "fuzz_station.h"

#include <cstdlib>
#include <map>

#include "core/configuration.h"
#include "platform/failure_record.h"
#include "platform/run_end.h"
#include "platform/sim_control.h"
#include "sample_files.h"

namespace holva::fuzzing {

const std::string& SettingLines() {
  static const std::string settings = testing::SampleConfig({});
  return settings;
}

// A missing or shortened HOLVA.SYS fails too, since ReadFile gives an empty string for a file that
// is not there. What follows the settings may change.
void CheckSettingsKept() {
  const std::string& settings = SettingLines();
  if (ReadFile("HOLVA.SYS").compare(0, settings.size(), settings) != 0) std::abort();
}

std::string NeighbourLines() {
  // Beside the entries, every kind of line that names no neighbour.
  return testing::DosLines({
      "# naapurit alla",
      testing::kNeighbourAaa,
      "OH2BB  6 7 8 9 10     21 22 23 24 25",
      "OH3BBB",
      "#OH2DIS 1 2 3 4 5      11 12 13 14 15",
      "#OH2NEW 7 61 3 40 12    UUSI ASEMA ! ",
      "",
      " OH6EEE 1 2 3 4 5      11 12 13 14 15",
  });
}

// CR LF counts once, at its LF: in "a\r\nb\rc\nd" lines end at bytes 2, 4 and 6, so 7 bytes are
// returned and the d is dropped. Input with fewer line ends comes back whole.
std::string ListOf(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool crBeforeLf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
    const bool endsLine = bytes[i] == '\n' || (bytes[i] == '\r' && !crBeforeLf);
    if (endsLine && ++lines == kListLines) return std::string(bytes.substr(0, i + 1));
  }
  return std::string(bytes);
}

// The station lies in memory: an input costs no system call, and every
// input meets the same files.
void WriteFile(const std::string& name, const std::string& bytes) {
  platform::sim::MemoryFiles().Put(name, bytes);
}

std::string ReadFile(const std::string& name) {
  return platform::sim::MemoryFiles().Get(name).value_or("");
}

// The station's files, made once.
const std::vector<std::pair<std::string, std::string>>& StationFiles() {
  static const std::vector<std::pair<std::string, std::string>> files = {
      {"HOLVA.SYS", SettingLines() + NeighbourLines()},
      {"SALA.SAN", testing::SamplePasswordFile()},
      {"HOLVA.MOD", "HAM\r\n"},
      {"host/INIT.SRV", testing::InitFile("normal/", "normal")},
      {"host/INIT.RAV", testing::InitFile("rescue/", "rescue")},
      {"normal/DIRMES.SYS", testing::DirectoryBytes(400, 'n')},
      {"rescue/DIRMES.SYS", testing::DirectoryBytes(300, 'r')},
      {"MAIL.IN", "SP OH2X @ OH2Y < OH2Z\r\ntitle\r\nwaiting mail\r\n/EX\r\n"},
  };
  return files;
}

// The first input lays the station out and keeps it as the image that
// every input after it is given back.
void LayOutStation() {
  // Memory files are switched on before the writes, and Keep follows them, because Restore gives
  // back what Keep saw.
  platform::sim::UseMemoryFiles();
  for (const auto& [name, bytes] : StationFiles()) WriteFile(name, bytes);
  platform::sim::MemoryFiles().Keep();
}

InputStation::InputStation() {
  platform::sim::Reset();
  platform::sim::SetClock({2026, 12, 22, 10, 0, 0, 0});
  platform::sim::SetSeed(7);
  // A static's initialiser runs once in a process, so later inputs skip the layout.
  static const bool laidOut = (LayOutStation(), true);
  static_cast<void>(laidOut);
}

InputStation::~InputStation() {
  platform::sim::MemoryFiles().Restore();
  platform::sim::Reset();
  platform::RecordFailure(0, {}, {}, {});
}

// Any other exception passes through to the caller, and so still counts as a finding.
void RunCatchingEnd(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::RunEnded&) {
  } catch (const platform::FatalStop&) {
  }
  platform::sim::TakeConsoleOutput();
}

RunContext LoadedStation(const std::vector<std::string>& words) {
  static std::map<std::vector<std::string>, RunContext> loaded;
  auto found = loaded.find(words);
  if (found == loaded.end()) {
    std::vector<std::string_view> views(words.begin(), words.end());
    RunContext first;
    first.args = CommandLine(views);
    // A load that ends the run is kept as far as it got and is not tried again for the same words.
    RunCatchingEnd([&] { LoadConfiguration(first); });
    found = loaded.emplace(words, std::move(first)).first;
  }
  RunContext run = found->second;
  // The copy would otherwise share its state with the kept run, and one input's changes would
  // reach the next.
  run.state = std::make_shared<RunState>();
  return run;
}

}  // namespace holva::fuzzing
