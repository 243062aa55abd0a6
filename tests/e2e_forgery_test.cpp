// Forged and malformed messages from anyone in radio range, and hostile
// words on the command line. None of them may raise, end or unlock
// anything: after each run the station's files are compared byte for byte
// with what they were, and only the log lines (and, for a stranger's
// offer, the pending-station line and the sysop's notice) that the rules
// name for a refused message may have been added.
#include <gtest/gtest.h>

#include "platform/sim_control.h"

#include "core/cp437.h"
#include "drill/network/mail.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

using platform::sim::kRestartStatus;

// The neighbour list holds every kind of line that is not a neighbour
// entry: a comment, a neighbour the sysop disabled with "#", a pending
// station, an empty line and a blank-led line; beside them a callsign-only
// entry and one whole entry whose sent positions are 41 to 45.
const std::vector<std::string> kNeighbourList = {
    "# naapurit alla",
    "#OH2AAA 1 2 3 4 5      11 12 13 14 15",
    "OH3BBB",
    kNeighbourCcc,
    "",
    "#OH5DDD 1 2 3 4 5   UUSI ASEMA ! ",
    " OH6EEE 1 2 3 4 5      11 12 13 14 15",
};

enum class Passwords { kSample, kEmptyCodeWord, kShortCodeWord, kShortAnswerSource };

std::string PasswordFile(Passwords kind) {
  std::vector<std::string> lines = {SampleSecretLine(1), SampleSecretLine(2), SampleSecretLine(3)};
  for (int i = 1; i <= 5; ++i) lines.push_back(CodeWord(i));
  lines.push_back("1");
  if (kind == Passwords::kEmptyCodeWord) lines[3] = "";
  if (kind == Passwords::kShortCodeWord) lines[3] = "short";
  if (kind == Passwords::kShortAnswerSource) lines[2] = SampleSecretLine(3).substr(0, 11);
  return DosLines(lines);
}

std::string ProtocolBreachNotice(const std::string& x) {
  return "SP OH2SYS @ OH2RAV < HOLVA\r\nHOLVA\r\nTerve!\r\n"
         "Sain siirtoprotkollaani rikkovan messun messun. " +
         x +
         Cp437(
             ":lta.\r\nTarkista HOLVA.SYS ja katso manuaalin kohdasta Virheilmoitukset\r\nMitä "
             "pitää tehdä.\r\n73 HOLVA serveri\r\n/EX\r\n")
             .str();
}

// An offer whose title cannot be a callsign is only logged.
std::string NoCallsign(const std::string& title) {
  return "Huom!  A tyypin sanoma " + title +
         Cp437(":lta, joka ei kelpaa asematunnukseksi: mitään ei muutettu.").str();
}

struct Forgery {
  std::string name;
  std::string title;
  std::string keywordLine;
  Passwords passwords;
  std::vector<std::string> log;  // the log's texts afterwards
  std::string pendingLine;       // added to HOLVA.SYS, or nothing
  std::string importFile;        // MAIL.IN afterwards; empty: none
};

void PrintTo(const Forgery& forgery, std::ostream* out) { *out << forgery.name; }

const std::string kUnreadable =
    Cp437(" tyypin sanoma lukukelvottomin paikoin OH4CCC:lta, mitään ei muutettu.").str();
const std::string kBlanks = "     ";

class ForgeryTest : public SimStationTest, public ::testing::WithParamInterface<Forgery> {};

TEST_P(ForgeryTest, ChangesNothingButTheLinesThatSayItWasRefused) {
  const Forgery& c = GetParam();
  WriteStation(kNeighbourList);
  WriteFile("SALA.SAN", PasswordFile(c.passwords));
  WriteFile("HOLVA.MOD", "HAM\r\n");
  const std::string config = ReadFile("HOLVA.SYS"), passwords = ReadFile("SALA.SAN"),
                    init = ReadFile("host/INIT.SRV");
  WriteFile("recv.msg", "SP HOLVA @ OH2RAV < " + c.title + "\n" + c.title + "\n" + c.keywordLine +
                            "\r\n\r\n/EX\r\n");
  const drill::ProcessResult run = Holva({Path("recv.msg")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(ReadFile("HOLVA.SYS"), config + (c.pendingLine.empty() ? "" : c.pendingLine + "\r\n"));
  EXPECT_EQ(ReadFile("SALA.SAN"), passwords);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(ReadFile("host/INIT.SRV"), init);
  EXPECT_EQ(Exists("MAIL.IN"), !c.importFile.empty());
  EXPECT_EQ(ReadFile("MAIL.IN"), c.importFile);
  EXPECT_FALSE(Exists("MAIL.$$$"));
  EXPECT_EQ(LogTexts(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    FromTheRadio, ForgeryTest,
    ::testing::Values(
        // A code word is a code word only at 78 characters.
        Forgery{"CountryAlarmWithoutCodeWord",
                "OH4CCC",
                "Securite D",
                Passwords::kEmptyCodeWord,
                {Cp437("       D tyypin sanoma OH4CCC:ltä").str()},
                "",
                ""},
        Forgery{"CountryAlarmWithAShortCodeWord",
                "OH4CCC",
                "Securite D short",
                Passwords::kShortCodeWord,
                {Cp437("       D tyypin sanoma OH4CCC:ltä").str()},
                "",
                ""},
        Forgery{"CountryAllClearWithoutCodeWord",
                "OH4CCC",
                "QUM Maa",
                Passwords::kEmptyCodeWord,
                {Cp437("       F tyypin sanoma OH4CCC:ltä").str()},
                "",
                ""},
        // A disabled neighbour is no neighbour: read one column off, its
        // sent positions would be 1 1 1 1 1.
        Forgery{"AlarmThroughADisabledNeighbour",
                "#OH2AAA",
                "Securite C " + std::string(5, SampleSecretLine(3)[0]) + " Securite C",
                Passwords::kSample,
                {},
                "",
                ""},
        Forgery{"AllClearThroughADisabledNeighbour",
                "#OH2AAA",
                "QUM Alue " + std::string(5, SampleSecretLine(3)[0]) + " QUM Alue",
                Passwords::kSample,
                {},
                "",
                ""},
        // Lines that carry no neighbour are never a sender's; the sender is
        // handled as a station without entry.
        Forgery{"OfferFromTheCommentsFirstWord",
                "#",
                "Securite A 9 9 9 9 9 Securite A",
                Passwords::kSample,
                {"       A tyypin sanoma #:lta", NoCallsign("#")},
                "",
                ""},
        Forgery{"OfferFromAPendingStationsLine",
                "#OH5DDD",
                "Securite A 9 9 9 9 9 Securite A",
                Passwords::kSample,
                {"       A tyypin sanoma #OH5DDD:lta", NoCallsign("#OH5DDD")},
                "",
                ""},
        Forgery{"OfferWithAnEmptyTitle",
                "",
                "Securite A 9 9 9 9 9 Securite A",
                Passwords::kSample,
                {"       A tyypin sanoma :lta", NoCallsign("")},
                "",
                ""},
        Forgery{"ReplyFromTheCommentsFirstWord",
                "#",
                "Securite B 9 9 9 9 9 Securite B",
                Passwords::kSample,
                {"       B tyypin sanoma #:lta"},
                "",
                ProtocolBreachNotice("#")},
        Forgery{"ReplyWithAnEmptyTitle",
                "",
                "Securite B 9 9 9 9 9 Securite B",
                Passwords::kSample,
                {"       B tyypin sanoma :lta"},
                "",
                ProtocolBreachNotice("")},
        Forgery{"AllClearWithAnEmptyTitle",
                "",
                "QUM Alue " + kBlanks + " QUM Alue",
                Passwords::kSample,
                {},
                "",
                ""},
        Forgery{"CountryAlarmWithAnEmptyTitle",
                "",
                "Securite D " + CodeWord(1) + " Securite D",
                Passwords::kSample,
                {Cp437("       D tyypin sanoma :ltä").str()},
                "",
                ""},
        // An offer never changes a callsign field.
        Forgery{"OfferThatWouldRewriteTheCallsign",
                "OH4CCC",
                "Securite AX1 2 3 4 5 Securite A",
                Passwords::kSample,
                {"Huom!  A" + kUnreadable},
                "",
                ""},
        Forgery{"ReplyThatWouldRewriteTheCallsign",
                "OH4CCC",
                "Securite BX1 2 3 4 5 Securite B",
                Passwords::kSample,
                {"Huom!  B" + kUnreadable},
                "",
                ""},
        Forgery{"OfferOfPositionZero",
                "OH4CCC",
                "Securite A 0 2 3 4 5 Securite A",
                Passwords::kSample,
                {"Huom!  A" + kUnreadable},
                "",
                ""},
        Forgery{"OfferOfPosition78",
                "OH4CCC",
                "Securite A 1 2 3 4 78 Securite A",
                Passwords::kSample,
                {"Huom!  A" + kUnreadable},
                "",
                ""},
        Forgery{"OfferOfFourPositions",
                "OH4CCC",
                "Securite A 1 2 3 4 Securite A",
                Passwords::kSample,
                {"Huom!  A" + kUnreadable},
                "",
                ""},
        Forgery{"OfferOfSixPositions",
                "OH4CCC",
                "Securite A 11 22 33 44 55 66 Securite A",
                Passwords::kSample,
                {"Huom!  A" + kUnreadable},
                "",
                ""},
        Forgery{"OfferWithTextAfterTheClosingKeyword",
                "OH4CCC",
                "Securite A 1 2 3 4 5 Securite A" + std::string(20, 'x'),
                Passwords::kSample,
                {"Huom!  A" + kUnreadable},
                "",
                ""},
        Forgery{
            "StrangersUnreadableOfferAddsNoPendingLine",
            "OH9NEW",
            "Securite A 1 2 3 Securite A",
            Passwords::kSample,
            {Cp437("Huom!  A tyypin sanoma lukukelvottomin paikoin OH9NEW:lta, mitään ei muutettu.")
                 .str()},
            "",
            ""},
        // Blanks never answer a position past the end of a short line.
        Forgery{"AlarmAnsweredWithBlanks",
                "OH4CCC",
                "Securite C " + kBlanks + " Securite C",
                Passwords::kShortAnswerSource,
                {Cp437("Huom!  C tyypin sanoma väärällä salasanalla OH4CCC:lta").str()},
                "",
                ""},
        Forgery{"AllClearAnsweredWithBlanks",
                "OH4CCC",
                "QUM Alue " + kBlanks + " QUM Alue",
                Passwords::kShortAnswerSource,
                {Cp437("Huom!  E tyypin sanoma väärällä salasanalla OH4CCC:lta").str()},
                "",
                ""},
        // Control bytes of a title are shown as "?" in the log and notices.
        Forgery{"ControlBytesInTheTitle",
                std::string("OH9\x01\x7F\x00X", 7),
                "Securite B 9 9 9 9 9 Securite B",
                Passwords::kSample,
                {"       B tyypin sanoma OH9???X:lta"},
                "",
                ProtocolBreachNotice("OH9???X")}),
    [](const auto& info) { return info.param.name; });

// Parameter 1, the operator's callsign, goes into the log: a Ctrl-Z would
// make the next append cut the log, and a CR LF would forge a dated line.
TEST_F(SimStationTest, ControlBytesOfTheCallsignNeverReachTheLogRaw) {
  WriteStation({});
  WriteFile("HOLVA.LOG", "earlier line\r\n");
  EXPECT_EQ(Holva({"OH2\x1A"
                   "OP",
                   "0"})
                .status,
            1);
  EXPECT_EQ(Holva({"OH2OP\r\n22.12.2026 10:00  Huom!  forged", "0"}).status, 1);
  EXPECT_EQ(Holva({"OH2OP\x1A", "0"}).status, 1);
  EXPECT_EQ(ReadFile("HOLVA.LOG"),
            Cp437("earlier line\r\n22.12.2026 10:00         OH2?OP käynnisti "
                  "HOLVA:in.\r\n22.12.2026 10:00         OH2OP??22.12.2026 10:00  Huom!  forged "
                  "käynnisti HOLVA:in.\r\n22.12.2026 10:00         OH2OP? käynnisti HOLVA:in.\r\n")
                .str());
}

// A position past the end of a short secret asks for nothing that an
// operator knows: blanks do not answer it, at the login nor at the
// confirmation of a country-wide command.
TEST_F(SimStationTest, BlanksNeverAnswerAPositionPastAShortSecret) {
  WriteStation({kNeighbourCcc});
  std::string passwords = PasswordFile(Passwords::kSample);
  passwords.replace(0, 77, "short");
  passwords.replace(passwords.find(SampleSecretLine(2)), 77, "short");
  WriteFile("SALA.SAN", passwords);
  WriteFile("HOLVA.MOD", "HAM\r\n");
  const std::string refusal = "You didn't say the magic word.. a-a-a!\r\n";
  WriteFile("ABCDEF.XXX", "OH2OP 1 41 42 43 44 45\r\n");
  EXPECT_EQ(Holva({"OH2OP", "1", "x", "x", kBlanks}).output, refusal);
  WriteFile("ABCDEF.XXX", "OH2OP 2 41 42 43 44 45\r\n");
  WriteFile("HYSHYS.HYS", "E\r\n");
  const drill::ProcessResult confirm = Holva({"OH2OP", "3", "x", "x", kBlanks});
  EXPECT_EQ(confirm.status, 0);
  EXPECT_EQ(confirm.output, refusal);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(ReadFile("SALA.SAN"), passwords);
  EXPECT_EQ(LogTexts(),
            (std::vector<std::string>{Cp437("       OH2OP antoi VÄÄRÄN salasanan.").str(),
                                      Cp437("       OH2OP antoi VÄÄRÄN salasanan.").str()}));
}

// The sending side refuses a code word that is not 78 characters long too:
// a confirmed E sends nothing and keeps the index, and still switches here.
TEST_F(SimStationTest, ACountryWideAlarmWithAShortCodeWordIsNotSentButStillSwitches) {
  WriteStation({kNeighbourCcc});
  const std::string passwords = PasswordFile(Passwords::kShortCodeWord);
  WriteFile("SALA.SAN", passwords);
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  ASSERT_EQ(Command("E").status, 1);
  const drill::ProcessResult confirm = Holva({"OH2OP", "3", "x", "x", RightAnswer()});
  const std::string error =
      Cp437("Virhe! Salasanatiedoston rivi 4 ei ole 78 merkin koodisana, sanomaa ei lähetetty.")
          .str();
  EXPECT_EQ(confirm.status, kRestartStatus);
  EXPECT_EQ(confirm.output, error + "\r\n" + kSwitchingLine);
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("SALA.SAN"), passwords);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  const std::vector<std::string> log = LogTexts();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], error);
  EXPECT_EQ(log.back(), "Huom!  Boksi siirtyi RAVA-tilaan");
}

}  // namespace
}  // namespace holva::testing
