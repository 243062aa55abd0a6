// Messages a station has reason to doubt: a reply it did not await is not
// taken, and a fresh offer of its own heals the link; a second offer soon
// after the first is taken and reported; the sysop hears of each at most
// once an hour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "core/cp437.h"
#include "drill/network/mail.h"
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
    return ReceiveFrom("OH3RBB", "OH3RBB", keywordLine, routing, clock);
  }
  // A message that the header names `writer` of, with the title `title`.
  drill::ProcessResult ReceiveFrom(const std::string& writer, const std::string& title,
                                   const std::string& keywordLine, const std::string& routing,
                                   const std::string& clock) {
    WriteFile("recv.msg", "SP HOLVA < " + writer + "\n" + title + "\n" +
                              (routing.empty() ? "" : routing + "\r\n") + "\r\n" + keywordLine +
                              "\r\n\n/EX\n");
    return HolvaWith({Path("recv.msg")}, {{"HOLVA_SIM_CLOCK", clock}});
  }
  std::string Clock(int minute) const {
    char text[32];
    std::snprintf(text, sizeof text, "2026-12-22 %02d:%02d:00", 10 + minute / 60, minute % 60);
    return text;
  }
  bool Logged(const std::string& text) const {
    const std::vector<std::string> log = LogTexts();
    return std::find(log.begin(), log.end(), text) != log.end();
  }
  int LoggedTimes(const std::string& text) const {
    const std::vector<std::string> log = LogTexts();
    return static_cast<int>(std::count(log.begin(), log.end(), text));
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

  // A second reply to the same challenge, stamped by the neighbour's host:
  // one of the two is not the neighbour's.
  ASSERT_EQ(
      Receive("Securite B 33 33 33 33 33 Securite B", Stamped(105), "2026-12-22 10:05:00").status,
      0);
  EXPECT_EQ(Entry().substr(0, 22), inStep.substr(0, 22)) << "the doubted reply is not taken";
  EXPECT_NE(Entry().substr(22), inStep.substr(22)) << "a fresh challenge of this station's";
  std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  std::string offered = Entry().substr(22);
  offered.erase(offered.find_last_not_of(' ') + 1);
  EXPECT_EQ(sent[1].routing, "OH3RBB");
  EXPECT_EQ(sent[1].body.at(0), "Securite A " + offered + " Securite A");
  EXPECT_EQ(sent[0].addressee, "OH2SYS");
  EXPECT_EQ(sent[0].body.at(1),
            Cp437("Asemalta OH3RBB tuli toinen uusi haaste (B tyypin sanoma) samaan "
                  "haasteeseeni.")
                .str());
  const std::vector<std::string> log = LogTexts();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      Cp437("Huom!  Toinen B tyypin sanoma OH3RBB:lta samaan haasteeseen, ei "
                            "otettu käyttöön; uusi haaste lähetetty, sysopille ilmoitettu.")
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

// A stamp is a host's claim. One dated more than a day after this
// station's clock (a forger's: no host's clock is that far ahead in any
// time zone) is never recorded, so it cannot make every real message after
// it stale: the message is doubted, and the neighbour's next real offer is
// taken.
TEST_F(DoubtTest, AStampDatedADayAheadIsNeverRecorded) {
  const std::string before = Entry();
  ASSERT_EQ(Receive("Securite A 9 9 9 9 9 Securite A", "R:991231/2359Z @:OH3RBB.FIN.EU #:999999",
                    Clock(0))
                .status,
            0);
  EXPECT_EQ(Entry().substr(0, 22), before.substr(0, 22)) << "the forged offer is not taken";
  EXPECT_EQ(ReadFile("HOLVA.NRO").find("stamp="), std::string::npos) << ReadFile("HOLVA.NRO");
  EXPECT_TRUE(Logged(Cp437("Huom!  A tyypin sanoma OH3RBB:lta, jonka reittirivin aika 999999 "
                           "991231/2359 on yli vuorokauden kellomme edellä, ei otettu käyttöön; "
                           "uusi haaste lähetetty, sysopille ilmoitettu.")
                         .str()));
  const std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 2u) << "the notice and the healing offer";
  EXPECT_EQ(sent[0].body.at(1),
            Cp437("Asemalta OH3RBB tuli A tyypin sanoma, jonka reittirivin aika 999999 "
                  "991231/2359 on yli vuorokauden kelloni edellä.")
                .str());

  ASSERT_EQ(Receive("Securite A 21 22 23 24 25 Securite A", Stamped(104), Clock(30)).status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "21 22 23 24 25") << "the real offer is taken";
  // Within the day: a host's clock may be ahead of this station's by its
  // time zone and its drift.
  ASSERT_EQ(Receive("Securite A 31 32 33 34 35 Securite A", "R:261223/1000Z @:OH3RBB.FIN.EU #:105",
                    Clock(40))
                .status,
            0);
  EXPECT_EQ(Entry().substr(7, 14), "31 32 33 34 35");
}

// Offers and replies dropped as stale in a row reach the sysop with what to
// do, and command A is the way back: it forgets the stamp that stands.
TEST_F(DoubtTest, StaleMessagesInARowAreReportedAndCommandAForgetsTheStamp) {
  WriteFile("HOLVA.NRO", "OH3RBB stamp=2612231000/999999\r\n");  // dated ahead by 23 hours
  const std::string before = Entry();
  for (int n = 1; n <= 3; ++n) {
    ASSERT_EQ(
        Receive("Securite A 21 22 23 24 25 Securite A", Stamped(103 + n), Clock(n * 20)).status, 0);
  }
  EXPECT_EQ(Entry().substr(0, 22), before.substr(0, 22));
  EXPECT_EQ(
      LogTexts().back(),
      Cp437("Huom!  OH3RBB:lta 3 vanhentunutta sanomaa peräkkäin, sysopille ilmoitettu.").str());
  const std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].addressee, "OH2SYS");
  EXPECT_EQ(
      sent[0].body.at(1),
      Cp437("Asemalta OH3RBB on tullut 3 vanhentunutta A tai B tyypin sanomaa peräkkäin.").str());
  EXPECT_EQ(sent[0].body.at(3).substr(0, 43),
            Cp437("anna komento A, joka unohtaa naapureiden le").str());

  LogIn();
  ASSERT_EQ(Command("A").status, 0);
  ASSERT_EQ(Receive("Securite B 41 42 43 44 45 Securite B", Stamped(107), Clock(80)).status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "41 42 43 44 45") << "the real reply is taken";
  EXPECT_NE(ReadFile("HOLVA.NRO").find("OH3RBB stamp=2612221000/107"), std::string::npos)
      << ReadFile("HOLVA.NRO");
}

// A host numbers its messages past 999,999: the record reads back every
// stamp and count it writes, so the wrong answers still add up to three in
// a row around a stamped offer.
TEST_F(DoubtTest, ALargeMessageNumberKeepsTheRecordWhole) {
  const std::string wrong = "Securite C XXXXX Securite C";
  ASSERT_EQ(Receive(wrong, "", Clock(0)).status, 0);
  ASSERT_EQ(Receive(wrong, "", Clock(1)).status, 0);
  ASSERT_EQ(Receive("Securite A 21 22 23 24 25 Securite A", Stamped(1234567), Clock(2)).status, 0);
  ASSERT_EQ(Receive(wrong, "", Clock(3)).status, 0);
  EXPECT_NE(ReadFile("HOLVA.NRO").find("OH3RBB stamp=2612221000/1234567 wrong=3"),
            std::string::npos)
      << ReadFile("HOLVA.NRO");
  EXPECT_TRUE(
      Logged(Cp437("Huom!  OH3RBB:lta 3 väärää vastausta peräkkäin, sysopille ilmoitettu.").str()));
}

// A user of the neighbour's own BBS can write a message with its title,
// and the neighbour's host stamps it as its own; but the header names the
// user. Such a message is doubted whatever its type, however often it
// comes: the sysop hears of it and the link is healed once an hour.
TEST_F(DoubtTest, AMessageOfAnotherWriterIsDoubtedWhateverItsType) {
  const std::string answer = SecretCharacters(3, {11, 12, 13, 14, 15});
  struct Case {
    char letter;  // as the log names the type
    std::string keywordLine;
  };
  const Case cases[] = {
      {'A', "Securite A 9 9 9 9 9 Securite A"},
      {'B', "Securite B 9 9 9 9 9 Securite B"},
      {'C', "Securite C " + answer + " Securite C"},
      {'E', "QUM Alue " + answer + " QUM Alue"},
      {'D', "Securite D " + CodeWord(1) + " Securite D"},
      {'F', "QUM Maa " + CodeWord(1) + " QUM Maa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywordLine);
    WriteStation({kEntry});
    WriteFile("HOLVA.MOD", "HAM\r\n");
    std::remove(Path("HOLVA.NRO").c_str());
    std::remove(Path("HOLVA.LOG").c_str());
    std::remove(Path("MAIL.IN").c_str());
    const std::string passwords = ReadFile("SALA.SAN");
    const drill::ProcessResult run =
        ReceiveFrom("OH9EVL", "OH3RBB", c.keywordLine, Stamped(104), Clock(0));
    EXPECT_EQ(run.status, 0) << "no switch: " << run.output;
    EXPECT_EQ(Entry().substr(0, 22), kEntry.substr(0, 22));
    EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
    EXPECT_EQ(ReadFile("SALA.SAN"), passwords) << "the code index stays";
    EXPECT_TRUE(Logged("Huom!  " + std::string(1, c.letter) +
                       Cp437(" tyypin sanoma OH3RBB:lta, jonka kirjoitti OH9EVL, ei otettu "
                             "käyttöön; uusi haaste lähetetty, sysopille ilmoitettu.")
                           .str()))
        << ::testing::PrintToString(LogTexts());
    const std::vector<drill::MailBlock> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].routing, "OH3RBB");
    EXPECT_EQ(sent[0].body.at(1), "Asemalta OH3RBB tuli " + std::string(1, c.letter) +
                                      " tyypin sanoma, jonka otsikossa kirjoittajana on OH9EVL.");
  }
}

TEST_F(DoubtTest, ThirtyOffersOfAnotherWriterMakeOneNoticeAndOneHealingOffer) {
  for (int n = 0; n < 30; ++n) {
    ASSERT_EQ(ReceiveFrom("OH9EVL", "OH3RBB", "Securite A 9 9 9 9 9 Securite A", Stamped(104 + n),
                          Clock(n))
                  .status,
              0);
  }
  EXPECT_EQ(Entry().substr(0, 22), kEntry.substr(0, 22));
  EXPECT_EQ(Sent().size(), 2u);
  EXPECT_EQ(LoggedTimes(Cp437("Huom!  A tyypin sanoma OH3RBB:lta, jonka kirjoitti OH9EVL, ei "
                              "otettu käyttöön.")
                            .str()),
            29);
}

// Replies from titles without a neighbour entry reach the sysop once an
// hour for all titles together, since a forger can make titles up without
// end; the next notice says how many came in between, and the record of
// them is one line.
TEST_F(DoubtTest, RepliesFromTitlesWithoutEntryMakeOneNoticeAnHourForAll) {
  const std::string reply = "Securite B 9 9 9 9 9 Securite B";
  for (int n = 0; n < 30; ++n)
    ASSERT_EQ(ReceiveFrom("OH9AAA", "OH9AAA", reply, "", Clock(n)).status, 0);
  for (int n = 0; n < 30; ++n) {
    const std::string title = "OH9A" + std::to_string(10 + n);
    ASSERT_EQ(ReceiveFrom(title, title, reply, "", Clock(30 + n)).status, 0);
  }
  std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body.at(1), "Sain siirtoprotkollaani rikkovan messun messun. OH9AAA:lta.");
  EXPECT_EQ(drill::SplitLines(ReadFile("HOLVA.NRO")).size(), 1u) << ReadFile("HOLVA.NRO");

  std::remove(Path("MAIL.IN").c_str());
  ASSERT_EQ(ReceiveFrom("OH9BBB", "OH9BBB", reply, "", Clock(61)).status, 0);
  sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body.at(1), "Sain siirtoprotkollaani rikkovan messun messun. OH9BBB:lta.");
  EXPECT_EQ(sent[0].body.at(2),
            Cp437("Edellisen ilmoitukseni jälkeen tuli lisäksi 59 tällaista messua, jotka vain "
                  "kirjasin lokiin.")
                .str());
}

// A neighbour whose host does not stamp: a forged reply is doubted and a
// healing offer goes out; a second forged reply is taken as the awaited
// one. The real reply then comes as a second reply to that challenge: the
// sysop hears of it and the link is healed again, so the forged reply does
// not stand unseen; the real reply to that offer is taken. After that,
// within the hour, a further forged reply is only logged.
TEST_F(DoubtTest, ASecondReplyToOneChallengeHealsTheLinkAgain) {
  WriteFile("HOLVA.NRO", "OH3RBB\r\n");  // known, nothing awaited
  ASSERT_EQ(Receive("Securite B 33 33 33 33 33 Securite B", "", Clock(0)).status, 0);
  ASSERT_EQ(Sent().size(), 2u) << "the notice and the healing offer";
  std::remove(Path("MAIL.IN").c_str());
  ASSERT_EQ(Receive("Securite B 44 44 44 44 44 Securite B", "", Clock(1)).status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "44 44 44 44 44") << "taken as the awaited reply";

  ASSERT_EQ(Receive("Securite B 51 52 53 54 55 Securite B", "", Clock(3)).status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "44 44 44 44 44");
  std::vector<drill::MailBlock> sent = Sent();
  ASSERT_EQ(sent.size(), 2u) << "a notice and a second healing offer";
  EXPECT_EQ(sent[1].body.at(0).substr(0, 11), "Securite A ");
  EXPECT_EQ(sent[0].body.at(1),
            Cp437("Asemalta OH3RBB tuli toinen uusi haaste (B tyypin sanoma) samaan "
                  "haasteeseeni.")
                .str());

  std::remove(Path("MAIL.IN").c_str());
  ASSERT_EQ(Receive("Securite B 61 62 63 64 65 Securite B", "", Clock(5)).status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "61 62 63 64 65") << "the real reply to the second offer";
  ASSERT_EQ(Receive("Securite B 71 71 71 71 71 Securite B", "", Clock(6)).status, 0);
  EXPECT_EQ(Entry().substr(7, 14), "61 62 63 64 65");
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(LogTexts().back(),
            Cp437("Huom!  Odottamaton B tyypin sanoma OH3RBB:lta, ei otettu käyttöön.").str());
}

}  // namespace
}  // namespace holva::testing
