#include "core/station_lock.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/event_log.h"

#include "station_fixture.h"

namespace holva {
namespace {

class StationLockTest : public testing::StationTest {};

// The wait goes into the log in whole seconds, rounded up: a run that
// waited at all never says it waited 0 s.
TEST_F(StationLockTest, TheWaitIsLoggedInSecondsRoundedUp) {
  const std::pair<int, const char*> cases[] = {
      {1, "1"}, {999, "1"}, {1000, "1"}, {1001, "2"}, {59999, "60"}, {120000, "120"},
  };
  for (const auto& [milliseconds, seconds] : cases) {
    std::remove("HOLVA.LOG");
    RunContext run;
    run.settings.logPath = "HOLVA.LOG";
    StationTurn turn;
    turn.waitedMilliseconds = milliseconds;
    ReportStationTurn(run, turn);
    CommitEventLog(run);
    EXPECT_EQ(LogTexts(),
              std::vector<std::string>{
                  std::string("Huom!  Toinen HOLVA-ajo oli kesken, odotettiin ") + seconds + " s."})
        << milliseconds;
  }
}

}  // namespace
}  // namespace holva
