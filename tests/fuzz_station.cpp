#include "fuzz_station.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/configuration.h"
#include "platform/run_end.h"
#include "platform/sim_control.h"
#include "sample_files.h"

namespace holva::fuzzing {

namespace fs = std::filesystem;

std::string SettingLines() { return testing::SampleConfig({}); }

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

void WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path path(name);
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void ResetStation() {
  static bool made = false;
  if (!made) {
    char pattern[] = "/tmp/holva-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    made = true;
  }
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  WriteFile("HOLVA.SYS", SettingLines() + NeighbourLines());
  WriteFile("SALA.SAN", testing::SamplePasswordFile());
  WriteFile("HOLVA.MOD", "HAM\r\n");
  WriteFile("host/INIT.SRV", testing::InitFile("normal/", "normal"));
  WriteFile("host/INIT.RAV", testing::InitFile("rescue/", "rescue"));
  WriteFile("normal/DIRMES.SYS", testing::DirectoryBytes(400, 'n'));
  WriteFile("rescue/DIRMES.SYS", testing::DirectoryBytes(300, 'r'));
  WriteFile("MAIL.IN", "SP OH2X @ OH2Y < OH2Z\r\ntitle\r\nwaiting mail\r\n/EX\r\n");
  platform::sim::Reset();
  platform::sim::SetClock({2026, 12, 22, 10, 0, 0, 0});
  platform::sim::SetSeed(7);
}

void RunCatchingEnd(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::RunEnded&) {
  } catch (const platform::FatalStop&) {
  }
  platform::sim::TakeConsoleOutput();
}

RunContext LoadedStation(const std::vector<std::string>& words) {
  std::vector<std::string_view> views(words.begin(), words.end());
  RunContext run;
  run.args = CommandLine(views);
  RunCatchingEnd([&] { LoadConfiguration(run); });
  return run;
}

}  // namespace holva::fuzzing
