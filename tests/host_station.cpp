/*
 * Lays out the host's files in the base fixture's temporary directory in one of two states, which
 * differ in HOLVA.MOD, in the directory INIT.SRV names and in whether INIT.RAV or INIT.$$$ holds
 * the other settings.
 */
#include "host_station.h"

#include <cstdio>

#include "station_fixture.h"

namespace holva::testing {

void HostStationTest::SetUp() {
  StationTest::SetUp();
  // WriteConfig puts this prefix into HOLVA.SYS, so it must be set first.
  initPrefix_ = "host/";
  WriteConfig({});
}

void HostStationTest::NormalModeFiles(const std::string& srv, const std::string& rav,
                                      const std::string& dirmes) {
  // Lets a test call this after RescueModeFiles; a missing file does no harm.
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
