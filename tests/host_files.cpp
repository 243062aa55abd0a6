/*
 * Supplies the host's files for tests: their contents, and a fixture that lays them out in normal
 * or rescue mode. Each layout first removes the settings file that belongs only to the other mode,
 * so a test can change modes without leftovers.
 */
#include "host_files.h"

#include <cstdio>

#include "station_fixture.h"

namespace holva::testing {

std::string InitFile(const std::string& messageDirectory, const std::string& tag) {
  return DosLines({"# host settings: " + tag, tag + " line 1", "line 2", "#", "line 3",
                   "line 4", messageDirectory, "line 6 " + tag});
}

// Seven characters repeat from the seed on: 'n' gives n to t, and 'r' gives r to x. Different
// seeds and sizes tell the two directories apart.
std::string DirectoryBytes(int size, char seed) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(seed + i % 7);
  return bytes;
}

void HostStationTest::SetUp() {
  StationTest::SetUp();
  initPrefix_ = "host/";
  WriteConfig({});
}

void HostStationTest::NormalModeFiles(const std::string& srv, const std::string& rav,
                                      const std::string& dirmes) {
  std::remove("host/INIT.$$$");
  WriteFile("host/" + srv, InitFile("normal/", "normal"));
  WriteFile("host/" + rav, InitFile("rescue/", "rescue"));
  WriteFile("normal/" + dirmes, DirectoryBytes(400, 'n'));
  WriteFile("rescue/" + dirmes, DirectoryBytes(300, 'r'));
  WriteFile("HOLVA.MOD", "HAM\r\n");
}

void HostStationTest::RescueModeFiles() {
  std::remove("host/INIT.RAV");
  WriteFile("host/INIT.SRV", InitFile("rescue/", "rescue"));
  WriteFile("host/INIT.$$$", InitFile("normal/", "normal"));
  WriteFile("normal/DIRMES.SYS", DirectoryBytes(400, 'n'));
  WriteFile("rescue/DIRMES.SYS", DirectoryBytes(300, 'r'));
  WriteFile("HOLVA.MOD", "RAVA\r\n");
}

}  // namespace holva::testing
