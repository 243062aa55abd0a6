// An operator's dialogue through holva-sim, one process per call, as the
// host BBS drives it by the exit statuses.
#include <filesystem>

#include "core/cp437.h"
#include "core/version.h"
#include "drill/network/mail.h"
#include "platform/sim_control.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

using platform::sim::kRestartStatus;

// Only the tail goes through Cp437, since it holds the non-ASCII letters; the tests compare output
// byte for byte.
const std::string kBanner =
    "HOLVA " + std::string(kHolvaVersion) +
    Cp437("\r\nPelastustoimen hälytysverkko pakettiradioasemien välille.\r\n").str();

// Each call is a process of its own, so what a dialogue must remember lies in files between calls:
// waiting challenges in ABCDEF.XXX, a command awaiting confirmation in HYSHYS.HYS, the mode in
// HOLVA.MOD. The second word says where the dialogue stands: 0 draws a challenge, 1 answers it, 2
// gives a command, 3 confirms one. The fifth word is what the operator typed.
class DialogueTest : public SimStationTest {
 protected:
  // The base's set-up comes first, then the station's files with one neighbour. A test that needs
  // another neighbour line calls WriteStation again.
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kNeighbourAaa});
  }
};

TEST_F(DialogueTest, TheBannerComesWhenAskedForAndBeforeTheFilesAreRead) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string output;
  };
  // A "?" as the first or the fifth word puts the banner ahead of whatever the call prints, here
  // the menu, as "?" is no command either. An unknown second word (7), or a 0 that comes with a
  // typed word, ends with status 0 and no output, so no challenge is offered.
  const Case cases[] = {
      {{}, 0, kBanner},
      {{"?"}, 0, kBanner},
      {{"?", "2", "x", "x", "?"}, 5, kBanner + kMenu},
      {{"OH2OP", "2", "x", "x", "?"}, 5, kBanner + kMenu},
      {{"OH2OP", "7"}, 0, ""},
      {{"OH2OP", "0", "x", "x", "word"}, 0, ""},
  };
  for (const Case& c : cases) {
    const drill::ProcessResult result = Holva(c.words);
    EXPECT_EQ(result.status, c.status) << c.words.size();
    EXPECT_EQ(result.output, c.output) << c.words.size();
  }
  // With HOLVA.SYS gone the banner still stands before the error line, which proves the order; the
  // run ends with 0, not with a fatal stop.
  std::filesystem::remove(Path("HOLVA.SYS"));
  const drill::ProcessResult missing = Holva({});
  EXPECT_EQ(missing.status, 0);
  EXPECT_EQ(missing.output, kBanner + Cp437("Virhe! Tiedosto HOLVA.SYS ei löydy.\r\n").str());
}

TEST_F(DialogueTest, ALoginChallengeARightAnswerAndTheMenu) {
  const drill::ProcessResult challenge = Holva({"OH2OP", "0"});
  EXPECT_EQ(challenge.status, 1);
  EXPECT_EQ(challenge.output.substr(0, 8), "HOLVA > ");
  // The answer carries the carriage return of a typed line and must still count as right.
  const drill::ProcessResult menu = Holva({"OH2OP", "1", "x", "x", RightAnswer() + "\r"});
  EXPECT_EQ(menu.status, 1);
  EXPECT_EQ(menu.output, kMenu);
  // The right answer uses up the challenge, and with no other one waiting the file goes too.
  EXPECT_FALSE(Exists("ABCDEF.XXX"));
  // LogTexts leaves out the time and the two blanks after it. The seven blanks that remain are as
  // wide as "Huom!  " and "Virhe! ", so the texts of all three kinds of line begin in the same
  // column.
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{Cp437("       OH2OP käynnisti HOLVA:in.").str(),
                                                  "       OH2OP antoi oikean salasanan."}));
}

TEST_F(DialogueTest, AWrongAnswerEndsTheDialogue) {
  Holva({"OH2OP", "0"});
  const drill::ProcessResult refused = Holva({"OH2OP", "1", "x", "x", "?"});
  EXPECT_EQ(refused.status, 0);
  // "?" asks for the banner too; then it is refused as an answer.
  EXPECT_EQ(refused.output, kBanner + "You didn't say the magic word.. a-a-a!\r\n");
  // The refused answer used up the challenge as well, so this call stops with runtime error 2 on
  // opening ABCDEF.XXX.
  const drill::ProcessResult again = Holva({"OH2OP", "1", "x", "x", "wrong"});
  // The host would read 2 as "disconnect the operator": 202 instead.
  EXPECT_EQ(again.status, 202) << "a second answer finds no challenge";
  EXPECT_TRUE(EndsWithFatalStop(again.output, 2));
  // An ASSERT, because the next line reads the third entry.
  ASSERT_EQ(LogTexts().size(), 3u);
  const std::string report = LogTexts()[2];
  // The location is nine characters long and stands before the last three of the output. It is
  // taken from the run itself, so the test asks only that the log and the operator are told the
  // same place, not which place it is.
  const std::string location = again.output.substr(again.output.size() - 12, 9);
  EXPECT_EQ(report,
            "Virhe! Runtime error 2 at " + location + ": open ABCDEF.XXX: " + kNoSuchFileReason);
}

TEST_F(DialogueTest, CommandsThatNameNothingShowTheMenuAgain) {
  LogIn();
  // None of these is a command: no word at all, two letters, a letter with a digit, an OK without
  // the callsign it would accept, and a letter after H.
  for (const std::string word : {"", "AB", "a1", "OK", "i"}) {
    const drill::ProcessResult result = Command(word);
    EXPECT_EQ(result.status, 5) << word;
    EXPECT_EQ(result.output, kMenu) << word;
  }
  const drill::ProcessResult leave = Command("x\r");
  EXPECT_EQ(leave.status, 0);
  EXPECT_EQ(leave.output, "");
  // The two lines are the login's own; neither the unknown words nor leaving with x is logged.
  EXPECT_EQ(LogTexts().size(), 2u);
}

TEST_F(DialogueTest, CommandAInitialisesAndLeavesTheDialogue) {
  LogIn();
  const drill::ProcessResult result = Command("a");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "HOLVA alustettu.\r\n");
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  // The first 28 bytes are the whole address line with its line end; the rest of the block is not
  // compared here.
  EXPECT_EQ(ReadFile("MAIL.IN").substr(0, 28), "SP HOLVA @ OH2AAA < OH2RAV\r\n");
}

// The files after a local alarm and its end, byte for byte.
TEST_F(DialogueTest, ALocalAlarmAndItsEndSwitchTheHostBothWays) {
  WriteFile("HOLVA.MOD", "HAM\r\n");
  WriteFile("MAIL.IN", "SP OH2X @ OH2Y < OH2Z\r\nmail\r\ntext\r\n/EX\r\n");
  const std::string config = ReadFile("HOLVA.SYS");
  LogIn();
  const drill::ProcessResult alarm = Command("B");
  EXPECT_EQ(alarm.status, kRestartStatus);
  EXPECT_EQ(alarm.output, kSwitchingLine);
  // The host reads INIT.SRV, so a switch changes what stands under that name. During the alarm the
  // normal file waits as INIT.$$$ and INIT.RAV is gone; the end of the alarm puts the rescue file
  // back as INIT.RAV.
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("rescue/", "rescue"));
  EXPECT_EQ(ReadFile("host/INIT.$$$"), InitFile("normal/", "normal"));
  EXPECT_FALSE(Exists("host/INIT.RAV"));
  // The rescue side's file takes its beginning from the normal side's and keeps its own bytes from
  // 194 on.
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"),
            DirectoryBytes(194, 'n') + DirectoryBytes(300, 'r').substr(194));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  // Mail that was waiting for the host is set aside as MAIL.$$$ for as long as the alarm lasts,
  // and comes back unchanged below.
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("MAIL.$$$"), "SP OH2X @ OH2Y < OH2Z\r\nmail\r\ntext\r\n/EX\r\n");
  // A local alarm spends no code word, unlike the country-wide one, so the password file stays as
  // it was.
  EXPECT_EQ(ReadFile("SALA.SAN"), SamplePasswordFile());
  EXPECT_EQ(ReadFile("HOLVA.SYS"), config);

  LogIn();
  const drill::ProcessResult back = Command("f");
  EXPECT_EQ(back.status, kRestartStatus);
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("normal/", "normal"));
  EXPECT_EQ(ReadFile("host/INIT.RAV"), InitFile("rescue/", "rescue"));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(ReadFile("MAIL.IN"), "SP OH2X @ OH2Y < OH2Z\r\nmail\r\ntext\r\n/EX\r\n");
  EXPECT_FALSE(Exists("MAIL.$$$"));
  // The whole file is compared, times included, so the order of the steps is fixed too: the
  // command is logged first, then the mail, then the change of mode. A command typed as "f" is
  // logged as F.
  EXPECT_EQ(ReadFile("HOLVA.LOG"),
            Cp437("22.12.2026 10:00         OH2OP käynnisti HOLVA:in.\r\n").str() +
                Cp437("22.12.2026 10:00         OH2OP antoi oikean salasanan.\r\n").str() +
                Cp437("22.12.2026 10:00         OH2OP antoi komennnon: B\r\n").str() +
                Cp437("22.12.2026 10:00         MAIL.IN talletettu\r\n").str() +
                Cp437("22.12.2026 10:00  Huom!  Boksi siirtyi RAVA-tilaan\r\n").str() +
                Cp437("22.12.2026 10:00         OH2OP käynnisti HOLVA:in.\r\n").str() +
                Cp437("22.12.2026 10:00         OH2OP antoi oikean salasanan.\r\n").str() +
                Cp437("22.12.2026 10:00         OH2OP antoi komennnon: F\r\n").str() +
                Cp437("22.12.2026 10:00         MAIL.IN palautettu\r\n").str() +
                Cp437("22.12.2026 10:00  Huom!  Boksi siirtyi HAM-tilaan\r\n").str());
}

// A mode file that holds no mode word ("HAM " with a blank, "ham", "XYZ"):
// nothing is switched, the waiting mail is not held, and the operator and
// the log are told.
TEST_F(DialogueTest, AnUnusableModeWordIsSaidAndHoldsNoMail) {
  const std::string mail = "SP OH2X @ OH2Y < OH2Z\r\nmail\r\ntext\r\n/EX\r\n";
  for (const std::string word : {"HAM ", "ham", "XYZ"}) {
    WriteFile("HOLVA.MOD", word + "\r\n");
    WriteFile("MAIL.IN", mail);
    LogIn();
    const drill::ProcessResult alarm = Command("B");
    const std::string line = Cp437("Virhe! Tilatiedoston sana \"").str() + word +
                             Cp437("\" ei ole HAM eikä RAVA, tilaa ei vaihdettu.").str();
    // Status 0 and not kRestartStatus: the host must not restart when nothing was switched.
    EXPECT_EQ(alarm.status, 0) << word;
    EXPECT_EQ(alarm.output, line + "\r\n") << word;
    // The log grows through all three rounds, so only its last line belongs to this word.
    EXPECT_EQ(LogTexts().back(), line) << word;
    EXPECT_EQ(ReadFile("MAIL.IN"), mail) << word;
    EXPECT_FALSE(Exists("MAIL.$$$")) << word;
    EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("normal/", "normal")) << word;
  }
}

// Anyone typing holva at the BBS between an operator's challenge and answer
// used to replace the operator's challenge: each callsign has its own now.
TEST_F(DialogueTest, AnotherCallersChallengeNeverReplacesAnOperators) {
  ASSERT_EQ(Holva({"OH2OP-0", "0"}).status, 1);
  // Worked out while the operator's challenge is the only one waiting; the draws that follow must
  // not make it wrong.
  const std::string answer = RightAnswer("OH2OP-0");
  for (int k = 0; k < 3; ++k) ASSERT_EQ(Holva({"OH9XX-0", "0"}).status, 1);
  const drill::ProcessResult menu = Holva({"OH2OP-0", "1", "x", "x", answer});
  EXPECT_EQ(menu.status, 1);
  EXPECT_EQ(menu.output, kMenu);
  // rfind from position 0 matches only at the start of the file. The operator's challenge was
  // drawn first, so a file that now begins with OH9XX-0 shows that his is gone and the other is
  // kept.
  EXPECT_EQ(ReadFile("ABCDEF.XXX").rfind("OH9XX-0 1 ", 0), 0u) << "the other caller's waits";
}

// Anyone who can connect can draw challenges under callsigns of his own;
// however many others drew them after the operator, his own the oldest of
// all, his right answer lets him in.
TEST_F(DialogueTest, AFloodOfOtherCallersChallengesNeverPushesAnOperatorsOut) {
  ASSERT_EQ(Holva({"OH2OP-0", "0"}).status, 1);
  const std::string answer = RightAnswer("OH2OP-0");
  // Twenty different callsigns, OH9F0-0 to OH9F19-0, so that each draw adds a waiting challenge
  // instead of replacing one of its own.
  for (int k = 0; k < 20; ++k) ASSERT_EQ(Holva({"OH9F" + std::to_string(k) + "-0", "0"}).status, 1);
  const drill::ProcessResult menu = Holva({"OH2OP-0", "1", "x", "x", answer});
  EXPECT_EQ(menu.status, 1);
  EXPECT_EQ(menu.output, kMenu);
  EXPECT_EQ(LogTexts().back(), "       OH2OP-0 antoi oikean salasanan.");
}

// A challenge lives ten minutes: an answer after that is refused, and the
// log says why.
TEST_F(DialogueTest, AnAnswerAfterTenMinutesIsRefused) {
  // From 10:00:59 to 10:11:00 is ten minutes and one second, or eleven minutes when only whole
  // minutes are counted: too late either way. The answer itself is right, so only its age can
  // refuse it.
  ASSERT_EQ(HolvaWith({"OH2OP-0", "0"}, {{"HOLVA_SIM_CLOCK", "2026-12-22 10:00:59"}}).status, 1);
  const std::string answer = RightAnswer("OH2OP-0");
  const drill::ProcessResult late =
      HolvaWith({"OH2OP-0", "1", "x", "x", answer}, {{"HOLVA_SIM_CLOCK", "2026-12-22 10:11:00"}});
  EXPECT_EQ(late.status, 0);
  // The operator reads the same words as after a wrong answer; only the log tells the two apart.
  EXPECT_EQ(late.output, "You didn't say the magic word.. a-a-a!\r\n");
  EXPECT_EQ(LogTexts().back(), "       OH2OP-0 vastasi vanhentuneeseen haasteeseen.");
  EXPECT_FALSE(Exists("ABCDEF.XXX"));
}

// Challenges a callsign fails in a row (wrong answers, and challenges drawn
// anew before the last was answered) reach the sysop at 3, 10, 30, ...; a
// right answer is never refused, and sets the count back.
TEST_F(DialogueTest, FailedChallengesInARowAreReportedAndARightAnswerStillCounts) {
  const std::string notice =
      Cp437("Tunnus OH9XX-0 on epäonnistunut HOLVA:n haasteessa 3 kertaa peräkkäin.").str();
  ASSERT_EQ(Holva({"OH9XX-0", "0"}).status, 1);
  ASSERT_EQ(Holva({"OH9XX-0", "0"}).status, 1);  // drawn anew: one miss
  ASSERT_EQ(Holva({"OH9XX-0", "1", "x", "x", "wrong"}).status, 0);
  // Two misses so far, the challenge drawn anew and the wrong answer, and no notice yet. The next
  // draw adds none, as no challenge was waiting; the wrong answer to it is the third.
  EXPECT_EQ(ReadFile("MAIL.IN").find(notice), std::string::npos);
  ASSERT_EQ(Holva({"OH9XX-0", "0"}).status, 1);
  ASSERT_EQ(Holva({"OH9XX-0", "1", "x", "x", "wrong"}).status, 0);
  const std::vector<drill::MailBlock> sent = drill::ParseImportFile(ReadFile("MAIL.IN"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].addressee, "OH2SYS");
  EXPECT_EQ(sent[0].body.at(1), notice);
  EXPECT_EQ(LogTexts().back(),
            Cp437("Huom!  OH9XX-0 epäonnistui HOLVA:n haasteessa 3 kertaa peräkkäin, sysopille "
                  "ilmoitettu.")
                .str());
  LogIn("OH9XX-0");  // the right answer counts however many failed before
  // The count is kept in HOLVA.NRO under "logins="; once it is set back no such entry is left.
  EXPECT_EQ(ReadFile("HOLVA.NRO").find("logins="), std::string::npos);
}

TEST_F(DialogueTest, ARegionalAlarmAndItsEnd) {
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  EXPECT_EQ(Command("C").status, kRestartStatus);
  // The end of the alarm is expected to carry these same characters, so they are kept for the last
  // check.
  const std::string answer = SecretCharacters(3, {1, 2, 3, 4, 5});
  EXPECT_EQ(ReadFile("MAIL.IN"), StationBlock("OH2AAA", "Securite C " + answer + " Securite C"));
  // Left in place, the block of command C would still be in the file when the later commands' mail
  // is checked.
  std::filesystem::remove(Path("MAIL.IN"));  // the host took it in
  LogIn();
  // The station is in RAVA mode already, so D has nothing to switch and ends with 0 where C asked
  // for a restart.
  const drill::ProcessResult addMore = Command("D");
  EXPECT_EQ(addMore.status, 0);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  LogIn();
  EXPECT_EQ(Command("G").status, kRestartStatus);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  const std::string mail = ReadFile("MAIL.IN");
  // Searched for and not compared whole, since the file may also hold what D wrote.
  EXPECT_NE(mail.find("QUM Alue " + answer + " QUM Alue\r\n"), std::string::npos);
}

TEST_F(DialogueTest, ACountryWideAlarmWaitsForItsConfirmation) {
  WriteFile("HOLVA.MOD", "HAM\r\n");
  LogIn();
  const drill::ProcessResult challenge = Command("e");
  EXPECT_EQ(challenge.status, 1);
  EXPECT_EQ(challenge.output.substr(0, 8), "HOLVA > ");
  // The command is kept in upper case until the next process reads it. No mail leaves before the
  // confirmation.
  EXPECT_EQ(ReadFile("HYSHYS.HYS"), "E\r\n");
  EXPECT_FALSE(Exists("MAIL.IN"));
  const drill::ProcessResult confirmed = Holva({"OH2OP", "3", "x", "x", RightAnswer()});
  EXPECT_EQ(confirmed.status, kRestartStatus);
  EXPECT_EQ(ReadFile("MAIL.IN"),
            StationBlock("OH2AAA", "Securite D " + CodeWord(1) + " Securite D"));
  // The confirmed alarm spent code word 1, so the password file has moved on to 2. A refused
  // confirmation leaves it at 1, as the next test shows.
  EXPECT_EQ(ReadFile("SALA.SAN"), SamplePasswordFile(2));
  EXPECT_FALSE(Exists("HYSHYS.HYS"));
}

TEST_F(DialogueTest, AWrongConfirmationCancelsTheCountryWideEnd) {
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  LogIn();
  EXPECT_EQ(Command("H").status, 1);
  const drill::ProcessResult refused = Holva({"OH2OP", "3", "x", "x", "wrong"});
  EXPECT_EQ(refused.status, 0);
  EXPECT_EQ(refused.output, "You didn't say the magic word.. a-a-a!\r\n");
  EXPECT_FALSE(Exists("HYSHYS.HYS"));
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_EQ(ReadFile("SALA.SAN"), SamplePasswordFile(1));
  // The refusal dropped the waiting command, so a second confirmation has nothing to confirm and
  // ends silently with 0, where a second login answer stops with 202.
  const drill::ProcessResult late = Holva({"OH2OP", "3", "x", "x", "wrong"});
  EXPECT_EQ(late.status, 0);
  EXPECT_EQ(late.output, "");
}

TEST_F(DialogueTest, TheSysopAcceptsAStationThatAnnouncedItself) {
  // The "#" marks a station that has announced itself and is not accepted yet.
  WriteStation({"#OH2NEW  7 61 3 40 12   UUSI ASEMA ! "});
  LogIn();
  const drill::ProcessResult accepted = Command("OH2NEW", "OK\r");
  EXPECT_EQ(accepted.status, 5);
  EXPECT_EQ(accepted.output, kMenu);
  EXPECT_EQ(ReadFile("MAIL.IN").substr(0, 28), "SP HOLVA @ OH2NEW < OH2RAV\r\n");
  const std::string config = ReadFile("HOLVA.SYS");
  // The line end in front makes this match only a line that begins with the callsign, so the "#"
  // must be gone. The five numbers stay as announced.
  EXPECT_NE(config.find("\r\nOH2NEW  7 61 3 40 12  "), std::string::npos);
}

TEST_F(DialogueTest, ASingleWordMakesAServerCall) {
  // A single word other than "?" is the path of a received message. This one mixes bare line feeds
  // with CR LF, and both must be read. Its five nines replace the numbers that HOLVA.SYS holds for
  // OH2AAA.
  WriteFile("recv.msg",
            "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite B 9 9 9 9 9 Securite B\r\n/EX\r\n");
  const drill::ProcessResult result = Holva({Path("recv.msg")});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(ReadFile("HOLVA.SYS").find("OH2AAA 9 9 9 9 9 "), std::string::npos);
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"       B tyypin sanoma OH2AAA:lta"});
}

}  // namespace
}  // namespace holva::testing

namespace holva::testing {
namespace {

// logrotate moves the log aside without a signal: the next run begins a new
// log, and the moved one (with the Ctrl-Z an old editor left at its end)
// is never written again. A log cut to nothing begins anew too.
TEST_F(SimStationTest, ALogMovedAsideOrEmptiedBeginsAnewAtTheNextRun) {
  WriteStation({kNeighbourAaa});
  const std::string rotated = "24.12.2026 10:00  Huom!  vanha rivi\r\n\x1a";
  // The order matters: the second round empties the log that the first one left, and HOLVA.LOG.1
  // lies beside it throughout.
  for (const bool moved : {true, false}) {
    SCOPED_TRACE(moved ? "moved aside" : "emptied");
    if (moved) {
      // remove does not fail where there is no log yet, as may be so in this first round.
      std::filesystem::remove(Path("HOLVA.LOG"));
      WriteFile("HOLVA.LOG.1", rotated);
    } else {
      WriteFile("HOLVA.LOG", "");
    }
    LogIn();
    const std::vector<std::string> lines = LogTexts();
    // Exactly the login's two lines: nothing of the old log is carried over.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Cp437("       OH2OP käynnisti HOLVA:in.").str());
    const std::string log = ReadFile("HOLVA.LOG");
    EXPECT_EQ(log.find('\x1a'), std::string::npos);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
  }
  // Compared after both rounds, so neither run may have touched the moved log.
  EXPECT_EQ(ReadFile("HOLVA.LOG.1"), rotated);
}

}  // namespace
}  // namespace holva::testing
