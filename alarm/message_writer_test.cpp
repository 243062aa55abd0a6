/*
 * Pins down the exact bytes WriteMessage leaves in the import file, and the cases where it leaves
 * the file alone. Most calls go through the fixture's Write, which fixes the addressee, the sender
 * and the file name, so that only routing, body and line count vary. Whole file contents are
 * compared, so block order and line ends count too.
 */
#include "alarm/message_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "station_fixture.h"

namespace holva {
namespace {

class MessageWriterTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteConfig({});
    run_ = LoadedRun({"data/MAIL.IN"});
  }
  void Write(const String255& routing, std::vector<String255> body, int lineCount) {
    WriteMessage(run_, "MAIL.IN", {"HOLVA", routing, "OH2RAV"}, body, lineCount);
  }
  RunContext run_;
};

TEST_F(MessageWriterTest, WritesOneBlockWithFieldsExactlyAsPassed) {
  // The blank that ends the routing stays, so two blanks stand before "<" in the header.
  Write("OH2AB ", {"Securite C ABCDE Securite C", "second"}, 2);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            "SP HOLVA @ OH2AB  < OH2RAV\r\n"
            "OH2RAV\r\n"
            "Securite C ABCDE Securite C\r\n"
            "second\r\n"
            "/EX\r\n");
  EXPECT_FALSE(Exists("MAIL.lck")) << "the lock is given back";
}

TEST_F(MessageWriterTest, AnEmptyOrBlankLedRoutingLeavesTheImportFileUntouched) {
  for (const String255& routing : {String255(""), String255(" OH2AB"), String255(" ")}) {
    Write(routing, {"body"}, 1);
    EXPECT_FALSE(Exists("MAIL.IN")) << "'" << routing.view() << "'";
  }
  WriteFile("MAIL.IN", "old\r\n\x1A");
  Write("", {"body"}, 1);
  EXPECT_EQ(ReadFile("MAIL.IN"), "old\r\n\x1A") << "not even the Ctrl-Z cut";
}

TEST_F(MessageWriterTest, NoBodyLineBelowOneAndBlocksInCallOrder) {
  Write("A", {"x"}, 0);
  Write("B", {"x"}, -3);
  // Three body lines with a count of 2: "c3" is left out.
  Write("C", {"c1", "c2", "c3"}, 2);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            "SP HOLVA @ A < OH2RAV\r\nOH2RAV\r\n/EX\r\n"
            "SP HOLVA @ B < OH2RAV\r\nOH2RAV\r\n/EX\r\n"
            "SP HOLVA @ C < OH2RAV\r\nOH2RAV\r\nc1\r\nc2\r\n/EX\r\n");
}

TEST_F(MessageWriterTest, AnImportFileEndingInCtrlZLosesTheMark) {
  WriteFile("MAIL.IN", "SP X @ Y < Z\r\nT\r\n/EX\r\n\x1A");
  Write("N", {}, 0);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            "SP X @ Y < Z\r\nT\r\n/EX\r\nSP HOLVA @ N < OH2RAV\r\nOH2RAV\r\n/EX\r\n");
}

TEST_F(MessageWriterTest, AnImportFileThatCannotBeWrittenIsAFatalStop) {
  // A directory of that name makes the open fail with code 5; the missing directory further down
  // gives 3.
  std::filesystem::create_directory("MAIL.IN");
  EXPECT_EQ(RunStep([&] { Write("N", {}, 0); }), 5);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 5));
  // The lock is taken before the file is opened, so a failed open must give it back too.
  EXPECT_FALSE(Exists("MAIL.lck"));
  EXPECT_EQ(RunStep([&] {
              WriteMessage(run_, "missing/MAIL.IN", {"HOLVA", "N", "OH2RAV"}, {}, 0);
            }),
            3);
}

}  // namespace
}  // namespace holva
