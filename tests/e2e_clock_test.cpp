// One clock in the event log. The host BBS starts every program with
// TZ=GMT-n in its environment (n its fbb.conf `localtime`, 0 without one;
// measured on fbb 7.0.11: it sets TZ only where it inherited none), while a
// sysop's shell has its own TZ or none. The production program writes the
// system's own time whichever started it.
#include <gtest/gtest.h>

#include <ctime>
#include <set>

#include "drill/network/process.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

class ClockTest : public SimStationTest {};

// "dd.mm.yyyy hh:mm" of every line of the event log.
std::set<std::string> LoggedMinutes(const std::string& log) {
  std::set<std::string> minutes;
  for (std::size_t at = 0; at < log.size();) {
    const std::size_t end = log.find("\r\n", at);
    if (end == std::string::npos) break;
    if (end - at >= 16) minutes.insert(log.substr(at, 16));
    at = end + 2;
  }
  return minutes;
}

TEST_F(ClockTest, RunsWithTheHostsTimeZoneAndAShellsLogTheSameTime) {
  HOLVA_LINUX_ONLY("the host's TZ is a Linux host's");
  WriteStation({kNeighbourAaa});
  // The host's TZ for `localtime = 2` and for none, another zone a shell
  // may have, and the test's own environment.
  const std::vector<std::vector<std::pair<std::string, std::string>>> environments = {
      {{"TZ", "GMT-2"}}, {{"TZ", "GMT0"}}, {{"TZ", "America/New_York"}}, {}};
  for (int attempt = 0; attempt < 3; ++attempt) {
    WriteFile("HOLVA.LOG", "");
    const std::time_t minute = std::time(nullptr) / 60;
    for (const auto& environment : environments) {
      const drill::ProcessResult run =
          drill::RunProcess(HOLVA_NORESTART_PATH, {"OH2OP", "0"}, directory_, environment);
      ASSERT_EQ(run.status, 1) << run.output << run.errors;
    }
    if (std::time(nullptr) / 60 != minute) continue;  // the runs straddled a minute
    const std::string log = ReadFile("HOLVA.LOG");
    ASSERT_FALSE(log.empty()) << "the login's line";
    EXPECT_EQ(LoggedMinutes(log).size(), 1u) << log;
    return;
  }
  FAIL() << "three tries each straddled a minute";
}

}  // namespace
}  // namespace holva::testing
