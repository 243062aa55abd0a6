// The production program's own restart, with a restart command that fails
// ("exit 3", through /bin/sh on Linux and cmd.exe on Windows): a switch
// whose restart did not happen is never reported as a success.
#include <gtest/gtest.h>

#include "core/cp437.h"
#include "drill/process.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

class RestartTest : public SimStationTest {};

TEST_F(RestartTest, AFailedRestartCommandIsStatus90WithItsLineOnScreenAndInTheLog) {
  WriteStation({kNeighbourAaa});
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  // The real clock: the switch waits its ten seconds before the restart.
  const drill::ProcessResult run =
      drill::RunProcess(HOLVA_FAILINGRESTART_PATH, {"OH2OP", "2", "x", "x", "B"}, directory_, {});
  const std::string line =
      Cp437("Virhe! Koneen uudelleenkäynnistys epäonnistui (exit status 3).").str();
  EXPECT_EQ(run.status, 90) << run.output << run.errors;
  EXPECT_EQ(run.output, kSwitchingLine + line + "\r\n");
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n") << "the files are switched all the same";
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("rescue/", "rescue"));
  const std::string log = ReadFile("HOLVA.LOG");
  EXPECT_EQ(log.substr(log.size() - line.size() - 2), line + "\r\n") << log;
}

}  // namespace
}  // namespace holva::testing
