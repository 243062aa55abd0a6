#include "setup/readiness_report.h"

#include <gtest/gtest.h>

#include "core/password_fingerprint.h"
#include "station_fixture.h"

namespace holva::setup {
namespace {

const platform::LocalTime kMade{2027, 1, 1, 13, 20, 5, 0};

std::vector<std::string> SecretLines() {
  std::vector<std::string> lines = {testing::SampleSecretLine(1), testing::SampleSecretLine(2),
                                    testing::SampleSecretLine(3)};
  for (int i = 1; i <= 5; ++i) lines.push_back(testing::CodeWord(i));
  return lines;
}

class ReadinessReportTest : public testing::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    WriteFile("SALA.SAN", "# the network's file\r\n" + testing::SamplePasswordFile(3));
    WriteFile("HOLVA.MOD", "RAVA\r\n");
  }
};

// Every kind of line of the neighbour list: an entry in step, one without
// a challenge received yet, a field the radio or an editor spoilt, a
// disabled entry and a comment (which are no neighbours), a pending
// station, and a line led by a blank.
TEST_F(ReadinessReportTest, SaysOneFactALineAndEveryNeighboursPositions) {
  WriteConfig({testing::kNeighbourAaa, "# the north", "OH2BBB                11 12 13 14 15",
               "OH4CCC 1 2 x 4 5      41 42 43 44 99", "#OH5DDD 1 2 3 4 5    6 7 8 9 10",
               "#OH9NEW 7 8 9 10 11    UUSI ASEMA ! ", "  OH6EEE"});
  const std::vector<std::string> expected = {
      "HOLVA readiness report 1",
      "station: OH2RAV",
      "sysop: OH2SYS",
      "made: 2027-01-01 13:20:05",
      "mode: RAVA",
      "code index: 3",
      "password file: " + PasswordFingerprint(SecretLines()),
      "neighbour: OH2AAA received 1 2 3 4 5 sent 11 12 13 14 15",
      "neighbour: OH2BBB received none sent 11 12 13 14 15",
      "neighbour: OH4CCC received unreadable sent unreadable",
      "pending: OH9NEW received 7 8 9 10 11",
      "end of report",
  };
  std::vector<std::string> lines = MakeReadinessReport(kMade);
  ASSERT_GT(lines.size(), 7u);
  EXPECT_TRUE(lines[7].starts_with("check: ")) << lines[7];
  lines.erase(lines.begin() + 7);
  EXPECT_EQ(lines, expected);
}

// No secret line, no code word, not even twelve characters of one in a
// row, whatever the neighbour list holds.
TEST_F(ReadinessReportTest, HoldsNoSecret) {
  WriteConfig({testing::kNeighbourAaa, testing::kNeighbourBbb});
  std::string report;
  for (const std::string& line : MakeReadinessReport(kMade)) report += line + "\n";
  for (const std::string& secret : SecretLines()) {
    for (std::size_t at = 0; at + 12 <= secret.size(); ++at) {
      EXPECT_EQ(report.find(secret.substr(at, 12)), std::string::npos) << secret << " at " << at;
    }
  }
}

// With --to the report is one message block appended to the host's import
// file, whatever mail waits there already, under the host's lock (which
// is gone afterwards).
TEST_F(ReadinessReportTest, GoesIntoTheImportFileAsOneMessage) {
  WriteConfig({testing::kNeighbourAaa});
  const std::string waiting = "SP OH2XYZ @ OH2XYZ < OH2RAV\r\nhello\r\nthere\r\n/EX\r\n";
  WriteFile("MAIL.IN", waiting);
  EXPECT_EQ(SendReadinessReport({"OH2CRD", "OH5BBS"}, kMade), "MAIL.IN");
  std::string block = "SP OH2CRD @ OH5BBS < OH2RAV\r\nHOLVA readiness OH2RAV\r\n";
  for (const std::string& line : MakeReadinessReport(kMade)) block += line + "\r\n";
  EXPECT_EQ(ReadFile("MAIL.IN"), waiting + block + "/EX\r\n");
  EXPECT_FALSE(Exists("MAIL.lck"));
  // Without a BBS the coordinator's mailbox is at this station's host.
  WriteFile("MAIL.IN", "");
  SendReadinessReport({"OH2CRD", ""}, kMade);
  EXPECT_TRUE(ReadFile("MAIL.IN").starts_with("SP OH2CRD @ OH2RAV < OH2RAV\r\n"));
}

TEST_F(ReadinessReportTest, RefusesAStationWithoutItsFiles) {
  EXPECT_THROW(MakeReadinessReport(kMade), std::runtime_error);
}

TEST(ParseReportAddress, TakesACallsignAndABbsOfLettersAndDigits) {
  const struct {
    std::string text;
    bool parsed;
    std::string addressee, routing;
  } cases[] = {
      {"OH2CRD", true, "OH2CRD", ""},
      {"OH2CRD@OH5BBS", true, "OH2CRD", "OH5BBS"},
      {"OH2CRD@", false, "", ""},
      {"@OH5BBS", false, "", ""},
      {"OH2CRD@OH5BBS.FIN", false, "", ""},
      {"OH2 CRD", false, "", ""},
      {"OH2CRD@OH5@X", false, "", ""},
      {"OH2CRDX", false, "", ""},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    const std::optional<ReportAddress> address = ParseReportAddress(c.text);
    ASSERT_EQ(address.has_value(), c.parsed) << c.text;
    if (!address) continue;
    EXPECT_EQ(address->addressee, c.addressee);
    EXPECT_EQ(address->routing, c.routing);
  }
}

}  // namespace
}  // namespace holva::setup
