#include "core/event_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "station_fixture.h"

namespace holva {
namespace {

class EventLogTest : public testing::StationTest {
 protected:
  RunContext RunLoggingTo(const std::string& path, const std::string& sequence = "") {
    RunContext run;
    run.settings.logPath = path;
    run.args = CommandLine({"OH2OP", sequence});
    return run;
  }
};

TEST_F(EventLogTest, EachEventAppendsOneDatedLine) {
  WriteFile("HOLVA.LOG", "earlier line\r\n");
  const RunContext run = RunLoggingTo("HOLVA.LOG");
  LogEvent(run, "       MAIL.IN talletettu");
  // The 59 seconds must be dropped, not rounded up: the second line still reads 00:00, and the
  // empty text leaves just the date and its two blanks.
  platform::sim::SetClock({2000, 1, 1, 0, 0, 59, 0});
  LogEvent(run, "");
  EXPECT_EQ(ReadFile("HOLVA.LOG"),
            "earlier line\r\n"
            "05.03.1995 09:07         MAIL.IN talletettu\r\n"
            "01.01.2000 00:00  \r\n");
  EXPECT_EQ(TakeConsole(), "");
}

TEST_F(EventLogTest, AMissingLogIsCreatedAndALongTextIsWrittenWhole) {
  const RunContext run = RunLoggingTo("logs/HOLVA.LOG");
  std::filesystem::create_directory("logs");
  // The date part takes 18 characters, so the line comes to 273 before its line end, more than one
  // String255 could hold.
  LogEvent(run, String255::Repeat('x', 255));
  EXPECT_EQ(ReadFile("logs/HOLVA.LOG"), "05.03.1995 09:07  " + std::string(255, 'x') + "\r\n");
}

TEST_F(EventLogTest, ALogInAMissingDirectoryGivesTheMessageOncePerEvent) {
  const RunContext run = RunLoggingTo("nowhere/HOLVA.LOG");
  LogEvent(run, "one");
  LogEvent(run, "two");
  EXPECT_EQ(TakeConsole(),
            "Virhe! Polku HOLVA.LOG tiedostoon on mahdoton.\r\n"
            "Virhe! Polku HOLVA.LOG tiedostoon on mahdoton.\r\n");
  EXPECT_FALSE(Exists("nowhere"));
}

TEST_F(EventLogTest, AnEmptyLogPathWritesTheLinesToStandardOutput) {
  const RunContext run = RunLoggingTo("");
  LogEvent(run, "text");
  EXPECT_EQ(TakeConsole(), "05.03.1995 09:07  text\r\n");
}

TEST_F(EventLogTest, AnUnwritableLogIsAFatalStopAndKeepsItsLines) {
  WriteFile("HOLVA.LOG", "kept\r\n");
  const RunContext run = RunLoggingTo("HOLVA.LOG");
  platform::sim::InjectFailure(1, 5);  // access denied when it is opened
  EXPECT_EQ(RunStep([&] { LogEvent(run, "lost"); }), 5);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 5));
  EXPECT_EQ(ReadFile("HOLVA.LOG"), "kept\r\n");
}

TEST_F(EventLogTest, ALogThatIsADirectoryIsAFatalStop) {
  std::filesystem::create_directory("HOLVA.LOG");
  const RunContext run = RunLoggingTo("HOLVA.LOG");
  EXPECT_EQ(RunStep([&] { LogEvent(run, "lost"); }), 5);
}

// The sysop's line of a fatal stop is written whole or not at all: one
// that does not fit on a full disk is cut back, and the log keeps its
// earlier lines as they were. Nothing is said of it anywhere.
TEST_F(EventLogTest, AStopsLineThatDoesNotFitLeavesNoHalfLine) {
  WriteFile("HOLVA.LOG", "kept\r\n");
  const RunContext run = RunLoggingTo("HOLVA.LOG");
  TryToLogEvent(run, "first");
  platform::sim::SetDiskFree(10);
  TryToLogEvent(run, "Virhe! Runtime error 101 at 633E:0014: write MAIL.IN");
  EXPECT_EQ(ReadFile("HOLVA.LOG"), "kept\r\n05.03.1995 09:07  first\r\n");
  EXPECT_EQ(TakeConsole(), "");
}

// A run whose log becomes another file (the tests and fuzz targets run
// several stations in one process) commits the log before: its lines, and
// its name when the run made it, are on the disk.
TEST_F(EventLogTest, ALogGivenUpForAnotherIsCommittedFirst) {
  platform::sim::FollowDurableDisk();
  RunContext run = RunLoggingTo("FIRST.LOG");
  LogEvent(run, "first");
  run.settings.logPath = "SECOND.LOG";
  LogEvent(run, "second");
  platform::sim::CutPower();
  EXPECT_EQ(ReadFile("FIRST.LOG"), "05.03.1995 09:07  first\r\n");
}

TEST(TwoDigits, PutsAZeroBeforeASingleDigit) {
  EXPECT_EQ(TwoDigits(0).str(), "00");
  EXPECT_EQ(TwoDigits(7).str(), "07");
  EXPECT_EQ(TwoDigits(12).str(), "12");
  // A larger value is not cut to two digits: 123 stays whole.
  EXPECT_EQ(TwoDigits(123).str(), "123");
}

TEST_F(EventLogTest, TheLogIsEchoedOnlyInCommandAndConfirmationCalls) {
  const std::pair<std::string, bool> cases[] = {
      {"", false}, {"0", false}, {"1", false}, {"2", true}, {"3", true}, {"4", false},
  };
  for (const auto& [sequence, speaks] : cases) {
    EchoLine(RunLoggingTo("HOLVA.LOG", sequence), "echo");
    // TakeConsole also empties the console, or the echo of "2" would still show in the case of
    // "3".
    EXPECT_EQ(TakeConsole(), speaks ? "echo\r\n" : "") << sequence;
  }
}

}  // namespace
}  // namespace holva
