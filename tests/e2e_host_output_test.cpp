// The host keeps at most 31,999 bytes of an interactive call's output. A
// regional alarm at a station whose neighbours lack their challenge writes
// three lines for each; with a thousand of them the operator still sees the
// first lines, how many were left out and how the call ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/cp437.h"
#include "platform/sim_control.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

class HostOutputTest : public SimStationTest {};

std::string Neighbour(int k) {
  char callsign[8];
  std::snprintf(callsign, sizeof callsign, "OH%04d", k);
  return callsign;
}

std::string NoticeFor(const std::string& callsign) {
  return Cp437("Virhe! HOLVA.SYS:stä puuttuu saatu rivi ").str() + callsign + ":n kohdalta.\r\n" +
         Cp437("       Hälytys ").str() + callsign + Cp437(":lle ei onnistu, muille kyllä!").str() +
         "\r\n\r\n";
}

TEST_F(HostOutputTest, AnAlarmToAThousandNeighboursFitsTheHostsBuffer) {
  std::vector<std::string> neighbours;
  for (int k = 0; k < 1000; ++k)
    neighbours.push_back(Neighbour(k) + std::string(17, ' ') + "12 5 77 3 40");
  WriteStation(neighbours);
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  const drill::ProcessResult run = Command("C");
  EXPECT_EQ(run.status, platform::sim::kRestartStatus);
  ASSERT_LE(run.output.size(), 31999u);
  EXPECT_EQ(run.output.substr(0, NoticeFor("OH0000").size()), NoticeFor("OH0000"));
  const std::string last = NoticeFor("OH0998") + NoticeFor("OH0999") + kSwitchingLine;
  ASSERT_GE(run.output.size(), last.size());
  EXPECT_EQ(run.output.substr(run.output.size() - last.size()), last);
  const std::size_t marker = run.output.find("Huom!  Tulostetta lyhennetty ");
  ASSERT_NE(marker, std::string::npos);
  const int kept = static_cast<int>(std::count(run.output.begin(), run.output.end(), '\n')) - 1;
  const int leftOut = std::stoi(run.output.substr(marker + 29));
  EXPECT_EQ(kept + leftOut, 3001) << "every line is shown or counted";
}

}  // namespace
}  // namespace holva::testing
