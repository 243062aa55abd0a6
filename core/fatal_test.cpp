#include "core/fatal.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/dos_text_file.h"
#include "station_fixture.h"

namespace holva {
namespace {

class FatalStopReportTest : public testing::StationTest {};

// "Runtime error N at SSSS:OOOO" points a sysop's report to one source
// file, whatever directory the program was built in: 633E is
// message_writer.cpp in every build, and no two files share a code.
TEST(CodeLocation, NamesTheSourceFileWhereverItWasBuiltAndTheLine) {
  EXPECT_EQ(CodeLocation({"message_writer.cpp", 20}), "633E:0014");
  EXPECT_EQ(CodeLocation({"/build/holva/alarm/message_writer.cpp", 20}), "633E:0014");
  EXPECT_EQ(CodeLocation({"alarm/message_writer.cpp", 0x1ABCD}), "633E:ABCD");
  const char* const files[] = {"byte_file.cpp", "dos_text_file.cpp",  "whole_file.cpp",
                               "event_log.cpp", "message_writer.cpp", "mode_switch.cpp"};
  for (const char* a : files) {
    for (const char* b : files) {
      if (a != b) {
        EXPECT_NE(SourceFileCode(a), SourceFileCode(b)) << a << " " << b;
      }
    }
  }
}

// The host reads 2 to 5 from an interactive call as its own control codes,
// so a fatal stop with one of them exits with 200 + N there; every other
// number, and every number of a server call, is the exit status as it is.
TEST(FatalStopStatus, MovesOnlyTheHostsControlCodesOfAnInteractiveCall) {
  const std::tuple<int, int, int> cases[] = {
      // error, interactive, server
      {1, 1, 1},    {2, 202, 2},     {3, 203, 3},     {4, 204, 4},     {5, 205, 5},     {6, 6, 6},
      {17, 17, 17}, {100, 100, 100}, {101, 101, 101}, {103, 103, 103}, {162, 162, 162},
  };
  for (const auto& [error, interactive, server] : cases) {
    EXPECT_EQ(FatalStopStatus(error, true), interactive) << error;
    EXPECT_EQ(FatalStopStatus(error, false), server) << error;
  }
}

// The sysop's line names what the operating system said of the failed
// operation, and only of that one: a failure recorded for another error
// is not this stop's reason.
TEST_F(FatalStopReportTest, NamesTheOperationOnlyForItsOwnError) {
  TextReader reader;
  ASSERT_EQ(reader.Open("MISSING.TXT").code(), 2);
  const std::string report = FatalStopReport(2, "0000:0001");
  EXPECT_EQ(report.rfind("Virhe! Runtime error 2 at 0000:0001: open ", 0), 0u) << report;
  EXPECT_NE(report.find("MISSING.TXT: "), std::string::npos) << report;
  EXPECT_EQ(FatalStopReport(101, "0000:0002"),
            "Virhe! Runtime error 101 at 0000:0002: the operating system reported nothing more");
}

}  // namespace
}  // namespace holva
