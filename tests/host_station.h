// A station directory with the host BBS's own files: INIT.SRV and its twins
// whose fifth non-comment line names a message directory, and a DIRMES.SYS
// in each message directory.
#pragma once

#include <string>

#include "station_fixture.h"

namespace holva::testing {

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
