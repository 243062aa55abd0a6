/*
 * Checks how a station treats challenge offers (type A) and replies (type B), first through two
 * text helpers, then through the two handlers working on a station's files. Each received message
 * gets a newly loaded run, so one message affects the next only through what it left on disk.
 * HOLVA.SYS holds the settings and then the neighbour entries, HOLVA.NRO the records kept per
 * station, MAIL.IN the outgoing mail and HOLVA.LOG the log. A test writes the files, hands over
 * one or more messages and compares the files afterwards, often byte for byte. Tests that loop
 * over cases must put back the files that an earlier case changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <sstream>

#include "alarm/sysop_notice.h"
#include "core/cp437.h"
#include "server/handlers.h"
#include "station_fixture.h"

namespace holva {
namespace {

// The result starts right after the first keyword and runs up to the second. There 25 characters
// drop out, the keyword's 10 and 15 more, and the remainder of the line is joined on: 15 'x'
// vanish and "rest" stays. Without a second keyword the 24 characters after the first are lost:
// the eight numbers 11 to 88, each with its blank, go and " 99" is left, while a line of 20
// characters gives nothing.
TEST(OfferedPositions, TakesWhatStandsBetweenTheKeywords) {
  struct Case {
    std::string line;
    std::string offered;
  };
  const Case cases[] = {
      {"Securite A 7 61 3 40 12 Securite A", " 7 61 3 40 12 "},
      {"Securite A 1 2 3 4 5 Securite A", " 1 2 3 4 5 "},
      {"Securite A 1 2 3 4 5 Securite A" + std::string(15, 'x') + "rest", " 1 2 3 4 5 rest"},
      {"Securite A 1 2 3 4 5", ""},
      // The second keyword right after the first.
      {"Securite ASecurite A" + std::string(15, 'x') + " 1 2 3", " 1 2 3"},
      // Without a second keyword, what follows character 34 of the line.
      {"Securite A 11 22 33 44 55 66 77 88 99", " 99"},
      {"Securite A", ""},
      {"Securite Axx", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OfferedPositions(String255::FromBytes(c.line), "Securite A").str(), c.offered)
        << c.line;
  }
}

// A line "/EX" ends a message, so the slash becomes '?' wherever "ex" follows it in upper or lower
// case. Other slashes stay: in "a/ex/Ex/x/" the first two change and the last two do not.
TEST(DefusedSender, NoSenderTextCanEndANoticeEarly) {
  EXPECT_EQ(DefusedSender("OH2ABC-15").str(), "OH2ABC-15");
  EXPECT_EQ(DefusedSender("/EX").str(), "?EX");
  EXPECT_EQ(DefusedSender("a/ex/Ex/x/").str(), "a?ex?Ex/x/");
  EXPECT_EQ(DefusedSender("/E").str(), "/E");
}

class ChallengeExchangeTest : public testing::StationTest {
 protected:
  std::string Settings() const { return testing::SampleConfig({}, ""); }
  // The handler's last argument, the origin stamp that the dispatcher passes, is left out here, so
  // these offers count as having no stamp from their host. That matters only where HOLVA.NRO has a
  // stamp recorded for the sender.
  void Offer(const std::string& sender, const std::string& line) {
    const RunContext run = LoadedRun({"recv.msg"});
    HandleChallengeOffer(run, String255::FromBytes(sender), String255::FromBytes(line));
  }
  void Reply(const std::string& sender, const std::string& line) {
    const RunContext run = LoadedRun({"recv.msg"});
    HandleChallengeReply(run, String255::FromBytes(sender), String255::FromBytes(line));
  }
  // Cuts the challenge out of the mail, since its numbers are not known beforehand: it finds the
  // station's block by its header, skips the 11 characters of "Securite B " and stops before the
  // closing keyword. The search results are not checked, so call it only when MAIL.IN has a block
  // for that station.
  std::string ChallengeSentTo(const std::string& station) const {
    const std::string mail = ReadFile("MAIL.IN");
    const std::size_t block = mail.find("SP HOLVA @ " + station + " < ");
    const std::size_t from = mail.find("Securite B ", block) + 11;
    return mail.substr(from, mail.find(" Securite B", from) - from);
  }
};

// A doubted offer or reply is logged as received before the doubt: an
// offer without its host's stamp where a stamp was recorded, and a reply
// nothing asked for.
TEST_F(ChallengeExchangeTest, ADoubtedMessageIsLoggedAsReceivedFirst) {
  struct Case {
    std::string record;
    char letter;
    std::string doubt;
  };
  const Case cases[] = {
      {"OH2AAA stamp=2612220951/207", 'A',
       Cp437("Huom!  A tyypin sanoma OH2AAA:lta ilman sen BBS:n reittiriviä, ei otettu "
             "käyttöön; uusi haaste lähetetty, sysopille ilmoitettu.")
           .str()},
      {"OH2AAA", 'B',
       Cp437("Huom!  Odottamaton B tyypin sanoma OH2AAA:lta, ei otettu käyttöön; uusi haaste "
             "lähetetty, sysopille ilmoitettu.")
           .str()},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh entry, record and log; otherwise the first case's new
    // challenge would still be on record when the reply of the second arrives, and its log lines
    // would be counted too.
    WriteConfig({testing::kNeighbourAaa});
    WriteFile("HOLVA.NRO", c.record + "\r\n");
    std::remove("HOLVA.LOG");
    const std::string keyword = std::string("Securite ") + c.letter;
    const std::string line = keyword + " 1 2 3 4 5 " + keyword;
    (c.letter == 'A' ? Offer("OH2AAA", line) : Reply("OH2AAA", line));
    // The third line names type A in both cases, because the new challenge is itself an offer,
    // even when the doubted message was a reply.
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{
                              "       " + std::string(1, c.letter) + " tyypin sanoma OH2AAA:lta",
                              c.doubt, Cp437("       A tyypin sanoma lähetetty OH2AAA:lle").str()}))
        << c.letter;
  }
}

// A known neighbour's offer does two things with one challenge: it is stored in the entry and sent
// back in a type B message. Both must carry the same numbers, so the expected entry is built from
// what the mail holds. The entry of the other neighbour must come through untouched.
TEST_F(ChallengeExchangeTest, AnOfferFromANeighbourIsStoredAndAnswered) {
  WriteConfig({"OH2AAA 1 1 1 1 1      2 2 2 2 2", "OH2BBB tail"});
  Offer("OH2AAA", "Securite A 7 61 3 40 12 Securite A");
  const std::string challenge = ChallengeSentTo("OH2AAA");
  // Callsign, offered positions from column 7, the challenge from column 23
  // and the rest of the template's 38 blanks.
  const std::string entry = "OH2AAA 7 61 3 40 12   " + challenge + std::string(36, ' ');
  EXPECT_EQ(ReadFile("HOLVA.SYS"), Settings() + testing::DosLines({entry, "OH2BBB tail"}));
  EXPECT_EQ(ReadFile("MAIL.IN"),
            testing::StationBlock("OH2AAA", "Securite B " + challenge + " Securite B"));
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{"       A tyypin sanoma OH2AAA:lta",
                                      Cp437("       B tyypin sanoma lähetetty OH2AAA:lle").str()}));
  EXPECT_FALSE(Exists("NEWFILE.$$$"));
}

// For an offer, six equal characters are enough, so "OH2ABCjunk" is taken as the entry of OH2ABC
// and is rewritten without the junk. A reply is stricter: it does not accept "OH2ABCx" for OH2ABC.
TEST_F(ChallengeExchangeTest, AnOfferFindsAnEntryByItsFirstSixCharacters) {
  WriteConfig({"OH2ABCjunk 1 2"});
  Offer("OH2ABC", "Securite A 1 2 3 4 5 Securite A");
  const std::string config = ReadFile("HOLVA.SYS");
  EXPECT_EQ(config.substr(Settings().size(), 22), "OH2ABC 1 2 3 4 5      ");
  EXPECT_EQ(config.substr(Settings().size() + 22, ChallengeSentTo("OH2ABC").size()),
            ChallengeSentTo("OH2ABC"));
}

// A stranger gets no type B answer: the log has only the arrival, and the mail only the notice to
// the sysop. The leading '#' keeps the new line from counting as a neighbour until the sysop
// decides.
TEST_F(ChallengeExchangeTest, AnOfferFromAStrangerWaitsForTheSysop) {
  WriteConfig({"OH2AAA 1 1 1 1 1      2 2 2 2 2"});
  const std::string before = ReadFile("HOLVA.SYS");
  Offer("OH2NEW", "Securite A 7 61 3 40 12 Securite A");
  const std::string pending = "#OH2NEW 7 61 3 40 12     UUSI ASEMA !  \r\n";
  EXPECT_EQ(ReadFile("HOLVA.SYS"), before + pending);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            Cp437("SP OH2SYS @ OH2RAV < HOLVA\r\nHOLVA\r\n").str() + Cp437("Terve!\r\n").str() +
                Cp437("Meillä on uusi RAVA-naapuri, OH2NEW\r\n").str() +
                Cp437("Voit nyt joko hyväksyä OH2NEW:n tai hylätä.\r\n").str() +
                Cp437("Käynnistä minut (HOLVA) ja anna sen jälkeen komento:\r\n").str() +
                Cp437("OH2NEW OK     :jolloin OH2NEW hyväksytään RAVA-naapuriksi.\r\n").str() +
                Cp437("OH2NEW NIL    :jolloin OH2NEW poistetaan RAVA-forwardista.\r\n").str() +
                Cp437("Muista käyttää komennossa ISOJA KIRJAIMIA ! \r\n").str() +
                Cp437("Lisää infoa löydät manuaalin kohdasta virheilmoitukset\r\n").str() +
                Cp437("73, de HOLVA-serveri\r\n").str() + Cp437("/EX\r\n").str());
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"       A tyypin sanoma OH2NEW:lta"});
  // A second offer before the sysop's decision: the station's one line takes
  // its new positions (those it now holds as its challenge); the sysop was
  // told already.
  const std::string notice = ReadFile("MAIL.IN");
  Offer("OH2NEW", "Securite A 9 8 7 6 5 Securite A");
  EXPECT_EQ(ReadFile("HOLVA.SYS"), before + "#OH2NEW 9 8 7 6 5      UUSI ASEMA ! \r\n");
  EXPECT_EQ(ReadFile("MAIL.IN"), notice);
}

// What the radio says cannot grow HOLVA.SYS without bound: past ten waiting
// stations a new one is logged, once, and nothing else changes.
TEST_F(ChallengeExchangeTest, PastTenPendingStationsAStrangerIsOnlyLoggedOnce) {
  // The ten offers, from OH9A0 to OH9A9, fill the waiting list exactly, so the next new callsign
  // is the first one past the limit.
  WriteConfig({"OH2AAA 1 1 1 1 1      2 2 2 2 2"});
  for (int k = 0; k < 10; ++k) Offer("OH9A" + std::to_string(k), "Securite A 1 2 3 4 5 Securite A");
  const std::string full = ReadFile("HOLVA.SYS"), notices = ReadFile("MAIL.IN");
  const std::string logged =
      Cp437(
          "Huom!  A tyypin sanoma uudelta asemalta OH9ZZZ, odottavia asemia on jo 10: mitään ei "
          "muutettu.")
          .str();
  for (int again = 0; again < 3; ++again) Offer("OH9ZZZ", "Securite A 1 2 3 4 5 Securite A");
  EXPECT_EQ(ReadFile("HOLVA.SYS"), full);
  EXPECT_EQ(ReadFile("MAIL.IN"), notices);
  const std::vector<std::string> log = LogTexts();
  // Counts only the warning, as the arrival itself may be logged on each of the three offers. Each
  // offer is a new run, so the fact that OH9ZZZ was already warned about must survive on disk.
  EXPECT_EQ(std::count(log.begin(), log.end(), logged), 1);
  // A station that waits already still gets its line renewed.
  Offer("OH9A3", "Securite A 7 7 7 7 7 Securite A");
  EXPECT_NE(ReadFile("HOLVA.SYS").find("#OH9A3  7 7 7 7 7     UUSI ASEMA ! \r\n"),
            std::string::npos);
}

// Past ten pending stations, a hundred strangers are logged once each and
// then no more: a flood of made-up callsigns can neither fill the log nor
// grow HOLVA.NRO without bound.
TEST_F(ChallengeExchangeTest, AHundredStrangersAreLoggedAndNoMore) {
  WriteConfig({"OH2AAA 1 1 1 1 1      2 2 2 2 2"});
  for (int k = 0; k < 10; ++k) Offer("OH9A" + std::to_string(k), "Securite A 1 2 3 4 5 Securite A");
  // Kept so that both rounds start from the records the ten pending stations really left; the
  // strangers' records are then added by hand.
  const std::string pendingRecords = ReadFile("HOLVA.NRO");
  // With 99 strangers recorded, OH9ZZZ becomes the hundredth: it gets its warning and a record.
  // With 100 there is no room, so just the arrival is logged and HOLVA.NRO gains nothing.
  for (int logged : {99, 100}) {
    std::string records = pendingRecords;
    for (int k = 0; k < logged; ++k) records += "OH8S" + std::to_string(k) + " stranger=1\r\n";
    WriteFile("HOLVA.NRO", records);
    std::remove("HOLVA.LOG");
    Offer("OH9ZZZ", "Securite A 1 2 3 4 5 Securite A");
    EXPECT_EQ(LogTexts().size(), logged < 100 ? 2u : 1u) << logged;  // beside the received line
    EXPECT_EQ(ReadFile("HOLVA.NRO").find("OH9ZZZ") != std::string::npos, logged < 100) << logged;
  }
}

// Only a comment line with the marker is a pending station: ten comments
// and lines with the marker but no '#' leave room for a stranger.
TEST_F(ChallengeExchangeTest, CommentsAreNoPendingStations) {
  std::vector<std::string> lines = {"OH2AAA 1 1 1 1 1      2 2 2 2 2"};
  // If '#' alone made a line pending, these ten would already reach the limit and OH9ZZZ would be
  // turned away.
  for (int k = 0; k < 10; ++k) lines.push_back("# comment " + std::to_string(k));
  for (int k = 0; k < 5; ++k) lines.push_back("OH7M" + std::to_string(k) + "  UUSI ASEMA ! ");
  WriteConfig(lines);
  Offer("OH9ZZZ", "Securite A 1 2 3 4 5 Securite A");
  EXPECT_NE(ReadFile("HOLVA.SYS").find("#OH9ZZZ 1 2 3 4 5      UUSI ASEMA ! \r\n"),
            std::string::npos);
}

// The first position stands in column 9 whatever the callsign's length, because short callsigns
// are padded with blanks. The marker has no fixed column: in these cases it begins in columns 26,
// 23 and 21. Code that looks for pending lines must therefore search for the marker's text, not
// for a place.
TEST_F(ChallengeExchangeTest, PendingLinesOfShortAndLongOffers) {
  struct Case {
    std::string sender, offered, line;
  };
  const Case cases[] = {
      {"OH2ABC", "Securite A 11 22 33 44 55 Securite A",
       "#OH2ABC 11 22 33 44 55   UUSI ASEMA !    "},
      {"OH2AB", "Securite A 1 2 3 4 5 Securite A", "#OH2AB  1 2 3 4 5     UUSI ASEMA ! "},
      {"OH2", "Securite A 1 2 3 4 5 Securite A", "#OH2    1 2 3 4 5   UUSI ASEMA ! "},
  };
  for (const Case& c : cases) {
    WriteConfig({});
    Offer(c.sender, c.offered);
    EXPECT_EQ(ReadFile("HOLVA.SYS"), Settings() + c.line + "\r\n") << c.sender;
  }
}

TEST_F(ChallengeExchangeTest, NoReceivedMessageCanRewriteASetting) {
  WriteConfig({});
  // OH2RAV and OH2SYS are the station and the sysop that the notices are addressed to; the other
  // two are a text that is no callsign and an empty title. None of them may be matched against the
  // setting lines, which come before the neighbour list.
  for (const std::string sender : {"OH2RAV", "OH2SYS", "HOLVA.", ""}) {
    std::remove("MAIL.IN");
    WriteConfig({});
    Offer(sender, "Securite A 1 2 3 4 5 Securite A");
    // Only the settings' part is compared, since an offer may add a line after it. The reply that
    // follows works on the file as the offer left it.
    EXPECT_EQ(ReadFile("HOLVA.SYS").substr(0, Settings().size()), Settings()) << sender;
    Reply(sender, "Securite B 1 2 3 4 5 Securite B");
    EXPECT_EQ(ReadFile("HOLVA.SYS").substr(0, Settings().size()), Settings()) << sender;
  }
}

// Both lines of the station are rewritten, including the one that held nothing but the callsign,
// so it does not matter which of them a later search finds first.
TEST_F(ChallengeExchangeTest, ADuplicateEntryBecomesTheSameWellFormedEntry) {
  WriteConfig({"OH2AAA 1 1 1 1 1      2 2 2 2 2", "OH2AAA"});
  Offer("OH2AAA", "Securite A 7 61 3 40 12 Securite A");
  std::istringstream config(ReadFile("HOLVA.SYS").substr(Settings().size()));
  std::string line;
  int entries = 0;
  while (std::getline(config, line)) {
    line.pop_back();  // the CR
    EXPECT_EQ(line.substr(0, 22), "OH2AAA 7 61 3 40 12   ");
    EXPECT_EQ(line.substr(line.size() - 36), std::string(36, ' '));
    // Index 22 is column 23, where the challenge begins. Its numbers are not known here, so the
    // test checks that something stands there between the fixed left part and the 36 blanks.
    EXPECT_NE(line[22], ' ');
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

TEST_F(ChallengeExchangeTest, AnOfferWithAStrangersTitleThatWouldEndTheNoticeIsDefused) {
  WriteConfig({});
  Offer("/EX", "Securite A 1 2 3 4 5 Securite A");
  const std::string mail = ReadFile("MAIL.IN");
  // "\r\n/EX\r\n" is 7 characters long, so the first match lying at size - 7 proves that no
  // earlier line ends the message.
  EXPECT_EQ(mail.find("\r\n/EX"), mail.size() - 7) << "only the notice's own end";
  EXPECT_NE(mail.find("\r\n?EX OK     :jolloin ?EX hyv"), std::string::npos);
  // Only the mail is defused; the pending line keeps the sender's text as it came.
  EXPECT_EQ(ReadFile("HOLVA.SYS"), Settings() + "#/EX    1 2 3 4 5   UUSI ASEMA ! \r\n");
}

// The received positions replace columns 7 to 22, and the sent ones stay where they were, in
// columns 23 to 36. "old tail", from column 41 on, is overwritten with blanks. A reply ends the
// exchange, so no mail goes out.
TEST_F(ChallengeExchangeTest, AReplyStoresTheReceivedPositionsAndKeepsTheSentOnes) {
  WriteConfig({"OH2AAA 1 1 1 1 1      21 22 23 24 25    old tail", "OH2BB  x"});
  Reply("OH2AAA", "Securite B 7 61 3 40 12 Securite B");
  EXPECT_EQ(
      ReadFile("HOLVA.SYS"),
      Settings() + testing::DosLines({"OH2AAA 7 61 3 40 12   21 22 23 24 25" + std::string(39, ' '),
                                      "OH2BB  x"}));
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"       B tyypin sanoma OH2AAA:lta"});
}

TEST_F(ChallengeExchangeTest, AReplyFromAStationWithoutEntryGoesToTheSysop) {
  // Neither entry counts as that of OH2ABC: the first has a seventh character, the second is still
  // waiting for the sysop. HOLVA.SYS stays as it was and the sysop is told.
  for (const std::string& entry :
       {std::string("OH2ABCx 1 2 3 4 5"), std::string("#OH2ABC 1 2 3 4 5  UUSI ASEMA ! ")}) {
    std::remove("MAIL.IN");
    std::remove("HOLVA.LOG");
    std::remove("HOLVA.NRO");  // the hour's notice of strangers' replies, given
    WriteConfig({entry});
    const std::string before = ReadFile("HOLVA.SYS");
    Reply("OH2ABC", "Securite B 1 2 3 4 5 Securite B");
    EXPECT_EQ(ReadFile("HOLVA.SYS"), before);
    EXPECT_EQ(ReadFile("MAIL.IN"),
              Cp437("SP OH2SYS @ OH2RAV < HOLVA\r\nHOLVA\r\nTerve!\r\nSain siirtoprotkollaani "
                    "rikkovan messun messun. OH2ABC:lta.\r\nTarkista HOLVA.SYS ja katso manuaalin "
                    "kohdasta Virheilmoitukset\r\nMitä pitää tehdä.\r\n73 HOLVA serveri\r\n/EX\r\n")
                  .str());
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"       B tyypin sanoma OH2ABC:lta"});
    EXPECT_FALSE(Exists("NEWFILE.$$$"));
  }
}

// The old entry has 7 characters and so nothing from column 23 on to keep. The 41 blanks are the 5
// that fill columns 18 to 22 and the 36 that end an entry.
TEST_F(ChallengeExchangeTest, AReplyToAShortEntryGivesNoSentPositions) {
  WriteConfig({"OH2AB 1"});
  Reply("OH2AB", "Securite B 1 2 3 4 5 Securite B");
  EXPECT_EQ(ReadFile("HOLVA.SYS"),
            Settings() + "OH2AB  1 2 3 4 5 " + std::string(41, ' ') + "\r\n");
}

}  // namespace
}  // namespace holva
