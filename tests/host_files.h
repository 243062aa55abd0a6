// The host BBS's own files for a station directory in the tests: INIT.SRV
// and its twins whose fifth non-comment line names a message directory, and
// a DIRMES.SYS in each message directory.
#pragma once

#include <string>

#include "station_fixture.h"

namespace holva::testing {

// An initialisation file whose fifth counted line is `messageDirectory`,
// with comment lines among the first ones.
std::string InitFile(const std::string& messageDirectory, const std::string& tag);

// `size` bytes that differ from one `seed` to another.
std::string DirectoryBytes(int size, char seed);

// A station whose host keeps its initialisation files in host/ and its
// message directories in normal/ and rescue/.
class HostStationTest : public StationTest {
 protected:
  void SetUp() override;
  void NormalModeFiles(const std::string& srv = "INIT.SRV", const std::string& rav = "INIT.RAV",
                       const std::string& dirmes = "DIRMES.SYS");
  void RescueModeFiles();
};

}  // namespace holva::testing
