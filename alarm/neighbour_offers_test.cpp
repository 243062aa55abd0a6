/*
 * Tests the sending of new challenges, to all neighbours and to one, through the files a run
 * leaves behind: HOLVA.SYS, the mail file, the station records, the mode file and the log. The
 * positions are drawn at random, so the tests cut them out of the mail and then expect the same
 * text in the entry. That ties the two together: a neighbour must be asked for the positions its
 * entry now records.
 */
#include "alarm/neighbour_offers.h"

#include <gtest/gtest.h>

#include "core/cp437.h"
#include "station_fixture.h"

namespace holva {
namespace {

// The blanks at the end come from the old length less 6, held between 0 and 16. "OH2AB" gives -1
// and so none, "OH2AB  1 2" has 10 characters and gives 4, and the entry of 34 characters gives
// 28, cut to 16.
TEST(EntryWithNewChallenge, KeepsColumnsOneTo22AndTheBlanksAfterColumnSix) {
  struct Case {
    std::string entry;
    std::string rebuilt;
  };
  const Case cases[] = {
      {"OH2ABC", "OH2ABC" + std::string(16, ' ') + "1 2 3 4 5"},
      {"OH2AB", "OH2AB" + std::string(17, ' ') + "1 2 3 4 5"},
      {"OH2ABC 7 61 3 40 12   old sent    ",
       "OH2ABC 7 61 3 40 12   1 2 3 4 5" + std::string(16, ' ')},
      {"OH2AB  1 2", "OH2AB  1 2" + std::string(12, ' ') + "1 2 3 4 5" + std::string(4, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryWithNewChallenge(String255::FromBytes(c.entry), "1 2 3 4 5").str(), c.rebuilt)
        << c.entry;
  }
}

class InitNeighboursTest : public testing::StationTest {};

// The empty line and the one led by a blank are neither kept nor rewritten, and so vanish from the
// list. The "#OH2PEN" line is a comment: it stays as it was and gets no message.
TEST_F(InitNeighboursTest, EveryEntryGetsANewChallengeAndTheListIsTidied) {
  initPrefix_ = "";
  WriteConfig({"OH2AAA 7 61 3 40 12   11 12 13 14 15", "#comment stays", "", " OH2BLANK led",
               "OH2BB", "#OH2PEN  1 2 3 4 5    UUSI ASEMA ! "});
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  const RunContext run = LoadedRun({"OH2OP", "2"});
  OfferNewChallengesToAllNeighbours(run);

  const std::string config = ReadFile("HOLVA.SYS");
  const std::string mail = ReadFile("MAIL.IN");
  // The positions that went to each neighbour are those now in its entry.
  const std::size_t first = mail.find("Securite A ") + 11;
  // The opening mark with its blank is 11 characters long, so the positions start right after it
  // and end at the blank before the closing mark.
  const std::string toAaa = mail.substr(first, mail.find(" Securite A", first) - first);
  // The search starts at OH2BB, or it would find the first message again.
  const std::size_t second = mail.find("Securite A ", mail.find("OH2BB")) + 11;
  const std::string toBb = mail.substr(second, mail.find(" Securite A", second) - second);
  EXPECT_EQ(mail, "SP HOLVA @ OH2AAA < OH2RAV\r\nOH2RAV\r\nSecurite A " + toAaa +
                      " Securite A\r\n/EX\r\n"
                      "SP HOLVA @ OH2BB < OH2RAV\r\nOH2RAV\r\nSecurite A " +
                      toBb + " Securite A\r\n/EX\r\n");
  EXPECT_EQ(config, testing::SampleConfig({"OH2AAA 7 61 3 40 12   " + toAaa + std::string(16, ' '),
                                           "#comment stays", "OH2BB" + std::string(17, ' ') + toBb,
                                           "#OH2PEN  1 2 3 4 5    UUSI ASEMA ! "},
                                          ""));
  // Five fresh numbers could repeat the old ones only by a very rare chance.
  EXPECT_NE(toAaa, "11 12 13 14 15");
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(TakeConsole(), "HOLVA alustettu.\r\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Huom!  HOLVA alustettu"});
  EXPECT_FALSE(Exists("HUUHAATA.JES"));
}

// Command A starts every pair afresh: the wrong answers counted against the
// old challenges go, the neighbour's one reply is awaited, and its stamp
// goes with the stale count, so that a stamp a forger dated ahead stands no
// longer. A station not offered to keeps its stamp.
TEST_F(InitNeighboursTest, TheWrongAnswersAndTheStampGoAndOneReplyIsAwaited) {
  initPrefix_ = "";
  WriteConfig({testing::kNeighbourAaa});
  WriteFile("HOLVA.NRO",
            "OH2AAA wrong=2 stamp=9912312359/999999 stale=30 answered=1\r\n"
            "OH2OLD stamp=2612220951/207\r\n");
  const RunContext run = LoadedRun({"OH2OP", "2"});
  OfferNewChallengesToAllNeighbours(run);
  // Values at zero are not written to a record's line, so wrong, stale and answered show their
  // reset by being absent.
  EXPECT_EQ(ReadFile("HOLVA.NRO"), "OH2AAA awaiting=1\r\nOH2OLD stamp=2612220951/207\r\n");
}

// A station that is no neighbour now (its entry taken out) is owed nothing:
// a reply from it is not awaited.
TEST_F(InitNeighboursTest, AStationNoLongerListedIsOwedNoReply) {
  initPrefix_ = "";
  WriteConfig({testing::kNeighbourAaa, "#OH2OLD 1 2 3 4 5      11 12 13 14 15"});
  WriteFile("HOLVA.NRO", "OH2OLD awaiting=2\r\n");
  const RunContext run = LoadedRun({"OH2OP", "2"});
  OfferNewChallengesToAllNeighbours(run);
  // OH2OLD is only a comment in the list, so its awaiting count falls from 2 to 0 and the bare
  // callsign is left. OH2AAA had no record before and gets one after it.
  EXPECT_EQ(ReadFile("HOLVA.NRO"), "OH2OLD\r\nOH2AAA awaiting=1\r\n");
}

// The offer a doubt sends goes to the doubted station's first entry alone;
// every other line of HOLVA.SYS stands as it was, a second entry of the same
// callsign too.
TEST_F(InitNeighboursTest, AnOfferToOneStationRewritesItsFirstEntryOnly) {
  const std::vector<std::string> others = {"#comment", "OH2BB  6 7 8 9 10     21 22 23 24 25", ""};
  // The empty line is here because an offer to one station keeps it, while an offer to all drops
  // it.
  WriteConfig({others[0], others[1], testing::kNeighbourAaa, others[2], testing::kNeighbourAaa});
  const RunContext run = LoadedRun({"recv.msg"});
  OfferNewChallengeTo(run, String255::FromBytes("OH2AAA"));
  const std::string mail = ReadFile("MAIL.IN");
  const std::size_t at = mail.find("Securite A ") + 11;
  const std::string offered = mail.substr(at, mail.find(" Securite A", at) - at);
  // The expected entry is rebuilt from the positions found in the mail, with the function whose
  // layout the first test pins down.
  const String255 entry = EntryWithNewChallenge(String255::FromBytes(testing::kNeighbourAaa),
                                                String255::FromBytes(offered));
  EXPECT_EQ(ReadFile("HOLVA.SYS"), testing::SampleConfig({others[0], others[1], entry.str(),
                                                          others[2], testing::kNeighbourAaa},
                                                         initPrefix_));
  EXPECT_EQ(LogTexts(),
            std::vector<std::string>{Cp437("       A tyypin sanoma lähetetty OH2AAA:lle").str()});
}

// With no entry to offer to, the mail file is not even created, but the mode and the log line do
// not depend on any offer having gone out.
TEST_F(InitNeighboursTest, AListWithoutEntriesSendsNothingAndStillSetsNormalMode) {
  WriteConfig({"#only a comment"});
  const RunContext run = LoadedRun({"received.msg"});
  OfferNewChallengesToAllNeighbours(run);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(TakeConsole(), "") << "the echo is silent outside command calls";
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Huom!  HOLVA alustettu"});
}

// The seven settings run from OH2RAV to HOLVA.LOG, with the empty line as one of them and the two
// comments uncounted. The empty line must survive here, although one in the neighbour list would
// be dropped; losing it would move each later setting up by one.
TEST_F(InitNeighboursTest, CommentsAmongTheSettingsStay) {
  WriteFile("HOLVA.SYS", testing::DosLines({"#head", "OH2RAV", "MAIL.IN", "#mid", "SALA.SAN",
                                            "OH2SYS", "", "HOLVA.MOD", "HOLVA.LOG", "OH2N"}));
  WriteFile("SALA.SAN", testing::SamplePasswordFile());
  OfferNewChallengesToAllNeighbours(LoadedRun({}));
  const std::string config = ReadFile("HOLVA.SYS");
  // The comparison stops at the first entry, since its new positions are random.
  EXPECT_EQ(config.substr(0, config.find("OH2N")),
            testing::DosLines({"#head", "OH2RAV", "MAIL.IN", "#mid", "SALA.SAN", "OH2SYS", "",
                               "HOLVA.MOD", "HOLVA.LOG"}));
}

TEST_F(InitNeighboursTest, RunningTwiceSendsTwoOffersAndKeepsTheSecond) {
  WriteConfig({"OH2AAA"});
  const RunContext run = LoadedRun({});
  OfferNewChallengesToAllNeighbours(run);
  OfferNewChallengesToAllNeighbours(run);
  const std::string mail = ReadFile("MAIL.IN");
  // The closing mark is followed by CR LF and not by a blank, so the search from the end finds the
  // opening mark of the second message.
  const std::size_t last = mail.rfind("Securite A ") + 11;
  const std::string second = mail.substr(last, mail.find(" Securite A", last) - last);
  // The bare "OH2AAA" gets no blanks at its end in the first run. That run leaves at least 31
  // characters, 25 or more of them after column 6, so the second run adds the full 16.
  EXPECT_EQ(ReadFile("HOLVA.SYS").substr(ReadFile("HOLVA.SYS").find("OH2AAA")),
            "OH2AAA" + std::string(16, ' ') + second + std::string(16, ' ') + "\r\n");
  // Two different places show that the second offer was added to the mail file and did not replace
  // the first.
  EXPECT_NE(mail.find("Securite A "), mail.rfind("Securite A "));
}

}  // namespace
}  // namespace holva
