// Hostile received messages from an open radio channel: control bytes, NUL,
// Ctrl-Z, lines of 300 characters, odd line ends, blanks in callsigns,
// callsigns that equal a setting's text, and titles that look like the
// host's own header or end lines. Each leaves the station's files in a
// state its rules name, and nothing HOLVA writes can end a message early or
// start a bogus one in the host's import.
#include <gtest/gtest.h>

#include "drill/network/mail.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

const std::string kSettings = SampleConfig({});
const std::string kNeighbours = DosLines({kNeighbourAaa});

struct Hostile {
  std::string name;
  std::string message;  // the received file, byte for byte
  bool pendingLine;     // a pending-station line is added
  int sysopNotices;     // notices in the import file
  // A title that the header cannot name as its writer (a blank in it, too
  // long for the header line) is doubted: its one notice is the one for
  // messages that break the protocol, of five lines.
  std::size_t noticeLines = 9;
};

// A failing case names itself.
void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

// The header names the title as its writer, as the host writes it for a
// station's own message, so that only the title is hostile.
std::string Offer(const std::string& title) {
  return "SP HOLVA < " + title + "\n" + title + "\nSecurite A 1 2 3 4 5 Securite A\r\n\r\n/EX\r\n";
}

class HostileMessageTest : public SimStationTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteFile("HOLVA.SYS", kSettings + kNeighbours);
    WriteFile("SALA.SAN", SamplePasswordFile());
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
};

TEST_P(HostileMessageTest, LeavesTheFilesInAStateTheRulesName) {
  const Hostile& c = GetParam();
  WriteFile("recv.msg", c.message);
  const drill::ProcessResult run = Holva({Path("recv.msg")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  const std::string config = ReadFile("HOLVA.SYS");
  EXPECT_EQ(config.substr(0, kSettings.size() + kNeighbours.size()), kSettings + kNeighbours);
  const std::string added = config.substr(kSettings.size() + kNeighbours.size());
  EXPECT_EQ(!added.empty(), c.pendingLine) << added;
  if (c.pendingLine) {
    EXPECT_EQ(added.front(), '#') << "a pending-station line is a comment";
    EXPECT_EQ(added.find("\r\n"), added.size() - 2) << "one line";
  }
  const std::vector<drill::MailBlock> blocks = drill::ParseImportFile(ReadFile("MAIL.IN"));
  EXPECT_EQ(static_cast<int>(blocks.size()), c.sysopNotices);
  for (const drill::MailBlock& block : blocks) {
    EXPECT_EQ(block.addressee, "OH2SYS");
    EXPECT_EQ(block.title, "HOLVA");
    ASSERT_EQ(block.body.size(), c.noticeLines) << "the notice ends where it should";
    EXPECT_EQ(block.body.back(), c.noticeLines == 9 ? "73, de HOLVA-serveri" : "73 HOLVA serveri");
  }
}

const std::string k300(300, 'W');

// A title that cannot be a callsign (control bytes, a blank, more than six
// characters, empty) gets no pending-station line and no new-station notice:
// it is logged, its control bytes shown as "?". One that its header cannot
// name as the writer is doubted as a message of another writer.
INSTANTIATE_TEST_SUITE_P(
    FromTheRadio, HostileMessageTest,
    ::testing::Values(
        Hostile{"ControlBytesInTheTitle", Offer(std::string("OH2\x01\x07X", 6)), false, 0},
        Hostile{"NulInTheTitle", Offer(std::string("OH2\0AB", 6)), false, 0},
        Hostile{"CtrlZInTheTitleEndsTheFile",
                Offer("OH2\x1A"
                      "AB"),
                false, 0},
        Hostile{"TitleOf300Characters", Offer(k300), false, 1, 5},
        Hostile{"KeywordLineOf300Characters",
                "SP HOLVA < OH2NEW\nOH2NEW\nSecurite A 1 2 3 4 5 Securite A" + k300 + "\r\n/EX\r\n",
                false, 0},
        Hostile{"LoneLineFeeds",
                "SP HOLVA < OH2NEW\nOH2NEW\nSecurite A 1 2 3 4 5 Securite A\n/EX\n", true, 1},
        Hostile{"CarriageReturnsAlone",
                "SP HOLVA < OH2NEW\rOH2NEW\rSecurite A 1 2 3 4 5 Securite A\r/EX\r", true, 1},
        Hostile{"NoLineEndAtAll", "SP HOLVA < X", false, 0},
        Hostile{"BlanksInTheCallsign", Offer("OH2 NEW"), false, 1, 5},
        Hostile{"TheOwnCallsign", Offer("OH2RAV"), true, 1},
        Hostile{"TheSysopsCallsign", Offer("OH2SYS"), true, 1},
        Hostile{"TheLogsPath", Offer("HOLVA.LOG"), false, 0},
        Hostile{"EndOfMessageAsTitle", Offer("/EX"), true, 1},
        Hostile{"EndOfMessageInLowerCase", Offer("/ex and more"), false, 1, 5},
        Hostile{"EndOfMessageAtTheHostsLineBreak", Offer(std::string(50, 'L') + "/EX"), false, 0},
        Hostile{"HeaderLineAsTitle", Offer("SP OH2SYS @ OH2RAV < EVIL"), false, 1, 5},
        Hostile{"EmptyTitle", Offer(""), false, 0},
        Hostile{"KeywordInTheTitleOnly",
                "SP HOLVA < X\nSecurite C ABCDE Securite C\nplain text\r\n", false, 0},
        Hostile{"BinaryBody", std::string("SP HOLVA < OH2NEW\nOH2NEW\n\xff\xfe\0\x1b[2J\r\n", 24),
                false, 0}),
    [](const auto& info) { return info.param.name; });

// A challenge reply from a stranger gets the other notice, of five lines.
TEST_F(SimStationTest, AReplyFromAStrangerWithAHostileTitleIsDefusedToo) {
  WriteFile("HOLVA.SYS", kSettings + kNeighbours);
  WriteFile("SALA.SAN", SamplePasswordFile());
  WriteFile("recv.msg",
            "SP HOLVA < X\n" + std::string(55, 'L') + "/eX\nSecurite B 1 2 3 4 5 Securite B\r\n");
  EXPECT_EQ(Holva({Path("recv.msg")}).status, 0);
  const std::vector<drill::MailBlock> blocks = drill::ParseImportFile(ReadFile("MAIL.IN"));
  ASSERT_EQ(blocks.size(), 1u);
  ASSERT_EQ(blocks[0].body.size(), 5u);
  EXPECT_NE(blocks[0].body[1].find(std::string(55, 'L') + "?eX:lta."), std::string::npos);
}

}  // namespace
}  // namespace holva::testing
