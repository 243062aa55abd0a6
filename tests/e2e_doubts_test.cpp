// Messages a station has reason to doubt: a reply it did not await is not
// taken, and a fresh offer of its own heals the link; a second offer soon
// after the first is taken and reported; the sysop hears of each at most
// once an hour.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/cp437.h"
#include "drill/mail.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

const std::string kEntry = "OH3RBB 1 2 3 4 5      11 12 13 14 15";

class DoubtTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kEntry});
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
  drill::ProcessResult Receive(const std::string& keywordLine, const std::string& routing,
                               const std::string& clock) {
    WriteFile("recv.msg", "SP HOLVA < OH3RBB\nOH3RBB\n" +
                              (routing.empty() ? "" : routing + "\r\n") + "\r\n" + keywordLine +
                              "\r\n\n/EX\n");
    return HolvaWith({Path("recv.msg")}, {{"HOLVA_SIM_CLOCK", clock}});
  }
  static std::string Stamped(int number) {
    return "R:261222/1000Z @:OH3RBB.FIN.EU #:" + std::to_string(number) + " [Helsinki]";
  }
  std::string Entry() const {
    for (const std::string& line : drill::SplitLines(ReadFile("HOLVA.SYS"))) {
      if (line.rfind("OH3RBB ", 0) == 0) return line;
    }
    return "";
  }
  std::vector<drill::MailBlock> Sent() const { return drill::ParseImportFile(ReadFile("MAIL.IN")); }
};

// The neighbour's host stamps what it sends (its routing line). A reply
// that nothing of this station's asked for, or one without that stamp, is
// not taken: the sysop is told, and a fresh offer of this station's own
// heals the link, whose real reply is then taken. Within the hour further
// doubts are only logged, so that forged messages cannot make the station
// flood the network or its sysop's mail.
TEST_F(DoubtTest, AReplyNotAwaitedOrNotStampedIsNotTakenAndAFreshOfferHealsTheLink) {
  LogIn();
  ASSERT_EQ(Command("A").status, 0);  // one reply is awaited now
  std::remove(Path("MAIL.IN").c_str());
  ASSERT_EQ(Receive("Securite B 6 7 8 9 10 Securite B", Stamped(104), "2026-12-22 10:01:00").status,
            0);
  EXPECT_EQ(Entry().substr(7, 10), "6 7 8 9 10") << "the awaited reply is taken";
  const std::string inStep = Entry();

  // A second reply, stamped by the neighbour's host, that nothing asked for.
  ASSERT_EQ(
      Receive("Securite B 33 33 33 33 33 Securite B", Stamped(105), "2026-12-22 10:05:00").status,
      0);
  EXPECT_EQ(Entry().substr(0, 22), inStep.substr(0, 22)) << "the doubted reply is not taken";
  EXPECT_NE(Entry().substr(22), inStep.substr(22)) << "a fresh challenge of this station's";
  std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  std::string offered = Entry().substr(22);
  offered.erase(offered.find_last_not_of(' ') + 1);
  EXPECT_EQ(sent[0].routing, "OH3RBB");
  EXPECT_EQ(sent[0].body.at(0), "Securite A " + offered + " Securite A");
  EXPECT_EQ(sent[1].addressee, "OH2SYS");
  EXPECT_EQ(sent[1].body.at(1),
            Cp437("Asemalta OH3RBB tuli uusi haaste (B tyypin sanoma), jota en odottanut.").str());
  const std::vector<std::string> log = LogTexts();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      Cp437("Huom!  Odottamaton B tyypin sanoma OH3RBB:lta, ei otettu käyttöön; "
                            "uusi haaste lähetetty, sysopille ilmoitettu.")
                          .str()),
            log.end());

  // A forged reply without the host's stamp, before the real one: not taken,
  // and within the hour only logged, in the notice's own minute as well.
  std::remove(Path("MAIL.IN").c_str());
  ASSERT_EQ(Receive("Securite B 43 43 43 43 43 Securite B", {}, "2026-12-22 10:05:30").status, 0);
  EXPECT_EQ(Entry().substr(0, 22), inStep.substr(0, 22));
  EXPECT_TRUE(Sent().empty()) << "no second notice in the minute of the first";
  ASSERT_EQ(Receive("Securite B 44 44 44 44 44 Securite B", {}, "2026-12-22 10:06:00").status, 0);
  EXPECT_EQ(Entry().substr(0, 22), inStep.substr(0, 22));
  EXPECT_TRUE(Sent().empty()) << "no second offer and no second notice within the hour";
  EXPECT_EQ(LogTexts().back(),
            Cp437("Huom!  B tyypin sanoma OH3RBB:lta ilman sen BBS:n reittiriviä, ei otettu "
                  "käyttöön.")
                .str());

  // The real neighbour's reply to the fresh offer is awaited and taken.
  ASSERT_EQ(
      Receive("Securite B 51 52 53 54 55 Securite B", Stamped(107), "2026-12-22 10:08:00").status,
      0);
  EXPECT_EQ(Entry().substr(7, 14), "51 52 53 54 55");
  EXPECT_TRUE(Sent().empty());
}

TEST_F(DoubtTest, ASecondOfferWithinTenMinutesIsTakenAndReportedOnce) {
  ASSERT_EQ(Receive("Securite A 21 22 23 24 25 Securite A", "", "2026-12-22 10:00:00").status, 0);
  ASSERT_EQ(Receive("Securite A 31 32 33 34 35 Securite A", "", "2026-12-22 10:04:00").status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "31 32 33 34 35") << "the protocol takes the offer";
  const std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);  // two replies and the notice
  EXPECT_EQ(sent[2].addressee, "OH2SYS");
  EXPECT_EQ(sent[2].body.at(1),
            Cp437("Asemalta OH3RBB tuli kaksi haastetarjousta (A tyypin sanomaa) 10 minuutin "
                  "sisällä.")
                .str());
  const std::vector<std::string> log = LogTexts();
  EXPECT_EQ(log.back(),
            Cp437("Huom!  Toinen A tyypin sanoma OH3RBB:lta 4 minuutin sisällä.").str());
  ASSERT_EQ(Receive("Securite A 1 1 1 1 1 Securite A", "", "2026-12-22 10:06:00").status, 0);
  EXPECT_EQ(Sent().size(), 4u) << "a reply, and no second notice within the hour";
  ASSERT_EQ(Receive("Securite A 2 2 2 2 2 Securite A", "", "2026-12-22 10:30:00").status, 0);
  EXPECT_EQ(Sent().size(), 5u) << "twenty-four minutes later: no doubt";
}

}  // namespace
}  // namespace holva::testing
