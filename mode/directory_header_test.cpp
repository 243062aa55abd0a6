/*
 * Runs CopyDirectoryHeader between a normal and a rescue directory and checks both the bytes left
 * behind and the number of the fatal stop, if there was one. Failures are injected by counting
 * file operations, so these tests also fix the order of the copy: destination open, source open,
 * read, write, then the closing syncs. Changing that order in the copy means changing the counts
 * here.
 */
#include "mode/directory_header.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host_station.h"
#include "platform/sim_control.h"
#include "station_fixture.h"

namespace holva {
namespace {

using testing::DirectoryBytes;

class DirectoryHeaderTest : public testing::StationTest {
 protected:
  // An empty result means the copy ran to its end; otherwise it holds the error number of the
  // fatal stop.
  std::optional<int> Copy() {
    return RunStep([] { CopyDirectoryHeader("normal/", "rescue/"); });
  }
};

TEST_F(DirectoryHeaderTest, The194HeaderBytesReplaceTheDestinationsInPlace) {
  struct Case {
    int destinationSize;
    int expectedSize;
  };
  // A longer destination keeps its tail, so 1000 bytes stay 1000 with the last 806 untouched;
  // shorter ones, 100 and 0, grow to 194.
  for (const Case& c : {Case{1000, 1000}, Case{100, 194}, Case{0, 194}, Case{194, 194}}) {
    const std::string source = DirectoryBytes(500, 'a');
    const std::string destination = DirectoryBytes(c.destinationSize, 'A');
    WriteFile("normal/DIRMES.SYS", source);
    WriteFile("rescue/DIRMES.SYS", destination);
    EXPECT_EQ(Copy(), std::nullopt);
    std::string expected = source.substr(0, 194);
    if (c.destinationSize > 194) expected += destination.substr(194);
    EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"), expected) << c.destinationSize;
    EXPECT_EQ(ReadFile("normal/DIRMES.SYS"), source);
  }
}

// Both files close with a sync, the source first (it was opened for
// writing), then the destination with its new header: a failure of the
// destination's sync stops the switch.
TEST_F(DirectoryHeaderTest, TheNewHeaderIsSynced) {
  WriteFile("normal/DIRMES.SYS", DirectoryBytes(500, 'a'));
  WriteFile("rescue/DIRMES.SYS", DirectoryBytes(500, 'A'));
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kSync, 2, 101);
  EXPECT_EQ(Copy(), 101);
}

// Source and destination are one file opened twice: its first 194 bytes are read and written back
// to the same place, and the other 106 are not touched.
TEST_F(DirectoryHeaderTest, EqualPrefixesLeaveTheFileAsItWas) {
  const std::string bytes = DirectoryBytes(300, 'x');
  WriteFile("DIRMES.SYS", bytes);
  EXPECT_EQ(RunStep([] { CopyDirectoryHeader("", ""); }), std::nullopt);
  EXPECT_EQ(ReadFile("DIRMES.SYS"), bytes);
}

// The read gives 150 of 194 bytes, which are written before the size check stops with 100, so the
// destination is new up to byte 150 and old after it.
TEST_F(DirectoryHeaderTest, AShortSourceStopsAfterItsBytesWithError100) {
  const std::string destination = DirectoryBytes(1000, 'A');
  WriteFile("normal/DIRMES.SYS", DirectoryBytes(150, 'a'));
  WriteFile("rescue/DIRMES.SYS", destination);
  EXPECT_EQ(Copy(), 100);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 100));
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"), DirectoryBytes(150, 'a') + destination.substr(150));
  // The bytes it wrote are synced before the stop: a sync that fails is
  // the error reported.
  WriteFile("rescue/DIRMES.SYS", destination);
  // The destination's sync is number 1 here, not 2 as in a full copy, because a short source stops
  // the copy before the source is closed.
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kSync, 1, 101);
  EXPECT_EQ(Copy(), 101);
}

TEST_F(DirectoryHeaderTest, MissingFilesStopWithTheirNumbersDestinationFirst) {
  EXPECT_EQ(Copy(), 3);  // neither directory exists; the destination is opened first
  std::filesystem::create_directory("rescue");
  // With the directory there but no file in it, the number changes from 3 to 2.
  EXPECT_EQ(Copy(), 2);
  // Now the destination opens, so the next two numbers come from the source.
  WriteFile("rescue/DIRMES.SYS", "dest");
  EXPECT_EQ(Copy(), 3);
  std::filesystem::create_directory("normal");
  EXPECT_EQ(Copy(), 2);
  // Opening the destination does not truncate it, and nothing is written until the source is open
  // too.
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"), "dest");
}

TEST_F(DirectoryHeaderTest, BothFilesMustOpenForWriting) {
  WriteFile("normal/DIRMES.SYS", DirectoryBytes(200, 'a'));
  WriteFile("rescue/DIRMES.SYS", DirectoryBytes(200, 'A'));
  platform::sim::InjectFailure(1, 5);  // the destination is read-only
  EXPECT_EQ(Copy(), 5);
  platform::sim::Reset();
  platform::sim::InjectFailure(2, 5);  // the source is read-only
  EXPECT_EQ(Copy(), 5);
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"), DirectoryBytes(200, 'A'));
}

// The source's 200 bytes fill the header, so the stop comes from the write and not from a short
// read.
TEST_F(DirectoryHeaderTest, AFullDiskIsError101) {
  WriteFile("normal/DIRMES.SYS", DirectoryBytes(200, 'a'));
  WriteFile("rescue/DIRMES.SYS", DirectoryBytes(200, 'A'));
  platform::sim::InjectFailure(4, 101);  // open, open, read, write
  EXPECT_EQ(Copy(), 101);
}

TEST_F(DirectoryHeaderTest, TheHostsLowerCaseFileIsFound) {
  WriteFile("normal/dirmes.sys", DirectoryBytes(300, 'a'));
  WriteFile("rescue/dirmes.sys", DirectoryBytes(300, 'A'));
  EXPECT_EQ(Copy(), std::nullopt);
  EXPECT_EQ(ReadFile("rescue/dirmes.sys").substr(0, 194), DirectoryBytes(194, 'a'));
  // The copy asks for DIRMES.SYS; a single name in the listing shows that it wrote into the
  // existing file and made no second one in upper case.
  EXPECT_EQ(Files("rescue"), std::vector<std::string>{"dirmes.sys"});
}

}  // namespace
}  // namespace holva
