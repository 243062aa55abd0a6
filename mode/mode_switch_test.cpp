/*
 * Runs the mode switch from the mode word to the restart on a set of host files. Each test lays
 * out the files of one mode, in some cases removes or adds a file or injects a failure, then runs
 * SwitchMode and looks at what is left. The steps have a fixed order: both INIT files are read,
 * the header is copied, two renames follow, then the mode file, the log line and the restart. A
 * failure test therefore shows which steps were already done and which were not reached.
 */
#include "mode/mode_switch.h"

#include <gtest/gtest.h>

#include "platform/sim_control.h"

#include "core/cp437.h"
#include "host_station.h"
#include "mode/restart.h"
#include "station_fixture.h"

namespace holva {
namespace {

using platform::sim::kRestartStatus;

using testing::DirectoryBytes;
using testing::InitFile;

class ModeSwitchTest : public testing::HostStationTest {
 protected:
  // A finished switch ends the run, so the result then holds the exit status; it is empty when
  // SwitchMode returned because nothing was switched. An empty sequence is a server call without
  // echo.
  std::optional<int> Switch(ModeTarget target, const std::string& sequence = "2") {
    const RunContext run = LoadedRun({"OH2OP", sequence});
    return RunStep([&] { SwitchMode(run, target); });
  }
};

TEST_F(ModeSwitchTest, EnteringRescueModeExchangesTheFilesAndRestarts) {
  NormalModeFiles();
  const platform::LocalTime before = platform::Now();
  EXPECT_EQ(Switch(ModeTarget::kRescue), kRestartStatus);
  EXPECT_EQ(Files("host"), (std::vector<std::string>{"INIT.$$$", "INIT.SRV"}));
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("rescue/", "rescue"));
  EXPECT_EQ(ReadFile("host/INIT.$$$"), InitFile("normal/", "normal"));
  // Only the first 194 bytes are carried over from the normal directory; the other 300 - 194 = 106
  // are the rescue directory's own.
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"),
            DirectoryBytes(194, 'n') + DirectoryBytes(300, 'r').substr(194));
  EXPECT_EQ(ReadFile("normal/DIRMES.SYS"), DirectoryBytes(400, 'n'));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Huom!  Boksi siirtyi RAVA-tilaan"});
  EXPECT_EQ(TakeConsole(), SwitchingLine().str() + "\r\n");
  const platform::LocalTime after = platform::Now();
  // The ten seconds are the wait between committing the disks and the restart.
  EXPECT_EQ(after.minute * 60 + after.second - (before.minute * 60 + before.second), 10);
}

TEST_F(ModeSwitchTest, ReturningToNormalModeCarriesTheHeaderBack) {
  RescueModeFiles();
  EXPECT_EQ(Switch(ModeTarget::kNormal), kRestartStatus);
  EXPECT_EQ(Files("host"), (std::vector<std::string>{"INIT.RAV", "INIT.SRV"}));
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("normal/", "normal"));
  EXPECT_EQ(ReadFile("host/INIT.RAV"), InitFile("rescue/", "rescue"));
  EXPECT_EQ(ReadFile("normal/DIRMES.SYS"),
            DirectoryBytes(194, 'r') + DirectoryBytes(400, 'n').substr(194));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{"Huom!  Boksi siirtyi HAM-tilaan"});
}

// The target is one of two values; the mode word read from the mode file
// is compared exactly, so any other word than HAM or RAVA does nothing.
// Any word but HAM and RAVA is no mode word: nothing is switched, and the
// screen and the log say so (its control bytes shown as "?").
std::string Unknown(const std::string& word) {
  return Cp437("Virhe! Tilatiedoston sana \"").str() + word +
         Cp437("\" ei ole HAM eikä RAVA, tilaa ei vaihdettu.").str();
}

TEST_F(ModeSwitchTest, TargetAndModeWordsThatCallForNoSwitch) {
  struct Case {
    ModeTarget target;
    std::string modeFile;
    std::vector<std::string> log;
    std::string echo;
  };
  // An empty mode file is not a missing one: it opens, its first line reads as an empty word, and
  // no rule names that word. In the last case the escape byte is shown as "?", so it does not
  // reach the screen as a control code.
  const Case cases[] = {
      {ModeTarget::kRescue,
       "RAVA\r\n",
       {Cp437("Huom!  Boksi oli jo RAVA-tilassa hälytettäessä.").str()},
       "HUOMIO! Boksi on jo RAVA-tilassa!\r\n"},
      {ModeTarget::kNormal,
       "HAM\r\n",
       {"Virhe! Boksi ei ollut RAVA-tilassa."},
       "Virhe! Boksi ei ole RAVA-tilassa!\r\n"},
      {ModeTarget::kRescue, "HAM \r\n", {Unknown("HAM ")}, Unknown("HAM ") + "\r\n"},
      {ModeTarget::kRescue, "ham\r\n", {Unknown("ham")}, Unknown("ham") + "\r\n"},
      {ModeTarget::kNormal, "rava\r\n", {Unknown("rava")}, Unknown("rava") + "\r\n"},
      {ModeTarget::kRescue, "", {Unknown("")}, Unknown("") + "\r\n"},
      {ModeTarget::kNormal, "X\x1b]0;\r\n", {Unknown("X?]0;")}, Unknown("X?]0;") + "\r\n"},
  };
  for (const Case& c : cases) {
    NormalModeFiles();
    WriteFile("HOLVA.MOD", c.modeFile);
    // The log grows from run to run, so it is removed here to compare this case's lines alone.
    std::remove("HOLVA.LOG");
    EXPECT_EQ(Switch(c.target), std::nullopt) << c.modeFile;
    EXPECT_EQ(LogTexts(), c.log) << c.modeFile;
    EXPECT_EQ(TakeConsole(), c.echo) << c.modeFile;
    EXPECT_EQ(Files("host"), (std::vector<std::string>{"INIT.RAV", "INIT.SRV"}));
    EXPECT_EQ(ReadFile("HOLVA.MOD"), c.modeFile);
  }
}

TEST_F(ModeSwitchTest, AMissingModeFileIsReportedWhateverTheTarget) {
  NormalModeFiles();
  std::remove("HOLVA.MOD");
  // The mode word is read before the target is looked at, so both targets give the same notice.
  for (const ModeTarget target : {ModeTarget::kRescue, ModeTarget::kNormal}) {
    std::remove("HOLVA.LOG");
    EXPECT_EQ(Switch(target), std::nullopt);
    EXPECT_EQ(LogTexts(), std::vector<std::string>{
                              "Virhe! Tiedosto HOLVA.MOD puuttuu, aja alustus komennolla A."});
    EXPECT_EQ(TakeConsole(), "Virhe! Tiedosto HOLVA.MOD puuttuu, alusta HOLVA, komennolla A.\r\n");
  }
  EXPECT_EQ(Switch(ModeTarget::kRescue, ""), std::nullopt);  // a server call: no echo
  EXPECT_EQ(TakeConsole(), "");
}

TEST_F(ModeSwitchTest, AMissingTwinStopsTheSwitchBeforeAnythingChanges) {
  NormalModeFiles();
  std::remove("host/INIT.RAV");
  // INIT.SRV is read first and is there; reading INIT.RAV then ends the run with status 0, before
  // the header copy, so the rescue directory keeps its own 300 bytes.
  EXPECT_EQ(Switch(ModeTarget::kRescue), 0);
  EXPECT_EQ(TakeConsole(), Cp437("Virhe! Tiedosto host/INIT.RAV ei löydy.\r\n").str());
  EXPECT_EQ(LogTexts(),
            std::vector<std::string>{Cp437("Virhe! Tiedosto host/INIT.RAV ei löytynyt.").str()});
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"), DirectoryBytes(300, 'r'));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
}

// With both files missing, the one named is the one read first: the file
// in use when rescue mode is entered, the set-aside one on the way back.
TEST_F(ModeSwitchTest, WithBothFilesMissingTheFirstReadIsNamed) {
  NormalModeFiles();
  std::remove("host/INIT.SRV");
  std::remove("host/INIT.RAV");
  EXPECT_EQ(Switch(ModeTarget::kRescue), 0);
  EXPECT_EQ(TakeConsole(), Cp437("Virhe! Tiedosto host/INIT.SRV ei löydy.\r\n").str());
  // The failed attempt left the word at HAM; RAVA makes the rules choose the way back, which reads
  // INIT.$$$ first.
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  std::remove("HOLVA.LOG");
  EXPECT_EQ(Switch(ModeTarget::kNormal), 0);
  EXPECT_EQ(TakeConsole(), Cp437("Virhe! Tiedosto host/INIT.$$$ ei löydy.\r\n").str());
}

TEST_F(ModeSwitchTest, AnExtraInitDollarFileStopsTheFirstRenameAfterTheHeader) {
  NormalModeFiles();
  // The rename must refuse a name already in use; a plain POSIX rename would replace the left-over
  // file silently.
  WriteFile("host/INIT.$$$", "left over\r\n");
  EXPECT_EQ(Switch(ModeTarget::kRescue), 0);
  EXPECT_EQ(TakeConsole(),
            "Virhe! En pysty muuttamaan host/INIT.SRV tiedostoa INIT.$$$ nimiseksi.\r\n");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Virhe! En pysty muuttamaan host/INIT.SRV",
                                                  "       tiedostoa INIT.$$$ nimiseksi."}));
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("normal/", "normal"));
  EXPECT_EQ(ReadFile("host/INIT.$$$"), "left over\r\n");
  // The header copy comes before the renames, so it stays done here; another attempt copies it
  // again.
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS").substr(0, 194), DirectoryBytes(194, 'n'));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
}

TEST_F(ModeSwitchTest, AnExtraInitRavBesideTheSetAsideFileStopsTheReturn) {
  RescueModeFiles();
  // On the way back INIT.SRV is set aside as INIT.RAV. That name is taken, so the first rename
  // stops the run and INIT.SRV still holds the rescue settings.
  WriteFile("host/INIT.RAV", "left over\r\n");
  EXPECT_EQ(Switch(ModeTarget::kNormal), 0);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Virhe! En pysty muuttamaan host/INIT.SRV",
                                                  "       tiedostoa INIT.RAV nimiseksi."}));
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("rescue/", "rescue"));
}

TEST_F(ModeSwitchTest, AFailedSecondRenameGivesInitSrvItsOldNameBack) {
  NormalModeFiles();
  // Only the second rename fails, with code 5. The third, which gives INIT.SRV its name back, goes
  // through, and the report names the second.
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kRename, 2, 5);
  EXPECT_EQ(Switch(ModeTarget::kRescue), 0);
  EXPECT_EQ(TakeConsole(),
            "Virhe! En pysty muuttamaan host/INIT.RAV tiedostoa INIT.SRV nimiseksi.\r\n");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Virhe! En pysty muuttamaan host/INIT.RAV",
                                                  "       tiedostoa INIT.SRV nimiseksi."}));
  EXPECT_EQ(Files("host"), (std::vector<std::string>{"INIT.RAV", "INIT.SRV"}));
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile("normal/", "normal"));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
}

TEST_F(ModeSwitchTest, AFailedModeFileWriteIsAFatalStopAfterTheRenames) {
  NormalModeFiles();
  // Write 1 is the directory header, write 2 the mode word. The renames stay done, and the log is
  // empty because its line is written after the mode file.
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kWrite, 2, 101);
  EXPECT_EQ(Switch(ModeTarget::kRescue), 101);
  EXPECT_TRUE(testing::EndsWithFatalStop(TakeConsole(), 101));
  EXPECT_EQ(Files("host"), (std::vector<std::string>{"INIT.$$$", "INIT.SRV"}));
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(LogTexts(), std::vector<std::string>{});
}

TEST_F(ModeSwitchTest, TheHostsLowerCaseFilesKeepTheirCase) {
  NormalModeFiles("init.srv", "init.rav", "dirmes.sys");
  EXPECT_EQ(Switch(ModeTarget::kRescue), kRestartStatus);
  // A request for INIT.SRV finds init.srv, and the set-aside name is formed in the same case.
  EXPECT_EQ(Files("host"), (std::vector<std::string>{"init.$$$", "init.srv"}));
  EXPECT_EQ(ReadFile("host/init.srv"), InitFile("rescue/", "rescue"));
  EXPECT_EQ(ReadFile("rescue/dirmes.sys").substr(0, 194), DirectoryBytes(194, 'n'));
}

TEST_F(ModeSwitchTest, ARestartThatCannotBeDoneIsAnErrorNotASuccess) {
  NormalModeFiles();
  platform::sim::FailRestart("exit status 1");
  // A failure text from the restart turns into the failure status instead of a normal end. The
  // files are exchanged by then, so the log line of the switch comes before the error.
  EXPECT_EQ(Switch(ModeTarget::kRescue), kRestartFailedStatus);
  const std::string error =
      Cp437("Virhe! Koneen uudelleenkäynnistys epäonnistui (exit status 1).").str();
  EXPECT_EQ(TakeConsole(), SwitchingLine().str() + "\r\n" + error + "\r\n");
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Huom!  Boksi siirtyi RAVA-tilaan", error}));
}

TEST_F(ModeSwitchTest, AnInitFileWithFewerThanFiveLinesMeansTheWorkingDirectory) {
  NormalModeFiles();
  // With no fifth line the directory prefix is empty, so the header goes to DIRMES.SYS in the
  // working directory: 194 bytes from the normal directory, then the last 200 - 194 = 6 of its
  // own.
  WriteFile("host/INIT.RAV", testing::DosLines({"only", "#c", "two"}));
  WriteFile("DIRMES.SYS", DirectoryBytes(200, 'w'));
  EXPECT_EQ(Switch(ModeTarget::kRescue), kRestartStatus);
  EXPECT_EQ(ReadFile("DIRMES.SYS"),
            DirectoryBytes(194, 'n') + DirectoryBytes(200, 'w').substr(194));
}

}  // namespace
}  // namespace holva
