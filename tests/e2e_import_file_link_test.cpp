// The host's import file lies in the host's mail directory, which other
// programs and accounts may be able to write. A symbolic link planted as
// MAIL.IN would take the network's mail to the file it names (and cut that
// file's end at a Ctrl-Z); one planted as the held MAIL.$$$ would send the
// named file out as mail. HOLVA writes, holds and gives back nothing
// through such a link, says so, and leaves the link and its file alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/cp437.h"
#include "drill/network/files.h"
#include "platform/sim_control.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

using platform::sim::kRestartStatus;

// Unused on Linux: HOLVA_LINUX_ONLY gives the reason only where it skips.
[[maybe_unused]] constexpr const char* kNotLinux =
    "Wine shows a Unix symbolic link to a Windows program as the file it names, so no Windows "
    "program can tell the two apart; on Windows a symbolic link is a reparse point that only "
    "an administrator can make (win32_files_test refuses one where it can)";

// Someone who can write the host's mail directory makes MAIL.IN a link to a
// file of the station's user. Nothing HOLVA does with the import file goes
// through it: no message is appended to that file (nor its end cut), no
// hold moves the link, no release gives the held mail to it.
class ImportFileLinkTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kNeighbourAaa});
    WriteFile("HOLVA.MOD", "HAM\r\n");
    victim_ = directory_ + ".victim";
    drill::WriteBytes(victim_, kVictimBytes);
    fs::create_symlink(victim_, Path("MAIL.IN"));
  }
  void TearDown() override {
    fs::remove(victim_);
    SimStationTest::TearDown();
  }
  void ExpectLinkAndVictimUntouched() {
    EXPECT_EQ(drill::ReadBytes(victim_), kVictimBytes);
    ASSERT_TRUE(fs::is_symlink(Path("MAIL.IN"))) << "the link was moved or replaced";
    EXPECT_EQ(fs::read_symlink(Path("MAIL.IN")), victim_);
  }
  // A Ctrl-Z with 17 bytes after it: appending through the link cut them.
  const std::string kVictimBytes = "the victim's own lines\r\n\x1Aseventeen bytes.\n";
  std::string victim_;
};

TEST_F(ImportFileLinkTest, CommandAWritesNoMessageThroughIt) {
  HOLVA_LINUX_ONLY(kNotLinux);
  const std::string config = ReadFile("HOLVA.SYS");
  LogIn();
  const drill::ProcessResult run = Command("A");
  EXPECT_EQ(run.status, 205) << run.output;
  EXPECT_TRUE(EndsWithFatalStop(run.output, 5)) << run.output;
  EXPECT_NE(run.errors.find(": open MAIL.IN: is a symbolic link, not followed\n"),
            std::string::npos)
      << run.errors;
  ExpectLinkAndVictimUntouched();
  EXPECT_EQ(ReadFile("HOLVA.SYS"), config) << "no challenge is recorded that was not sent";
}

TEST_F(ImportFileLinkTest, CommandBHoldsNoMailThroughItAndSaysSo) {
  HOLVA_LINUX_ONLY(kNotLinux);
  LogIn();
  const drill::ProcessResult run = Command("B");
  EXPECT_EQ(run.status, kRestartStatus) << run.output << run.errors;
  EXPECT_EQ(run.output, Cp437("Virhe! MAIL.IN tiedoston talletus ei onnistu, koska\r\n").str() +
                            Cp437("       MAIL.IN on symbolinen linkki.\r\n").str() +
                            kSwitchingLine);
  const std::vector<std::string> log = LogTexts();
  EXPECT_NE(std::find(log.begin(), log.end(),
                      Cp437("Virhe! MAIL.IN on symbolinen linkki, sitä ei talletettu.").str()),
            log.end())
      << ::testing::PrintToString(log);
  EXPECT_FALSE(Exists("MAIL.$$$"));
  ExpectLinkAndVictimUntouched();
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n") << "the alarm goes on";
}

TEST_F(ImportFileLinkTest, CommandFGivesNoHeldMailBackThroughIt) {
  HOLVA_LINUX_ONLY(kNotLinux);
  const std::string held = "SP OH2X @ OH2Y < OH2Z\r\nheld\r\nmail\r\n/EX\r\n";
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  WriteFile("MAIL.$$$", held);
  LogIn();
  const drill::ProcessResult run = Command("F");
  EXPECT_EQ(run.status, 205) << run.output;
  EXPECT_TRUE(EndsWithFatalStop(run.output, 5)) << run.output;
  EXPECT_NE(run.errors.find(": open MAIL.IN: is a symbolic link, not followed\n"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadFile("MAIL.$$$"), held);
  ExpectLinkAndVictimUntouched();
}

// A held file that is a link (planted, or moved there by a hold in the
// moment between its look at the import file and its rename) is never read:
// its target's bytes would go out as mail.
TEST_F(ImportFileLinkTest, AHeldFileThatIsALinkIsNeverGivenBack) {
  HOLVA_LINUX_ONLY(kNotLinux);
  fs::remove(Path("MAIL.IN"));
  fs::create_symlink(victim_, Path("MAIL.$$$"));
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  LogIn();
  const drill::ProcessResult run = Command("F");
  EXPECT_EQ(run.status, 205) << run.output;
  EXPECT_NE(run.errors.find(": open MAIL.$$$: is a symbolic link, not followed\n"),
            std::string::npos)
      << run.errors;
  EXPECT_FALSE(Exists("MAIL.IN"));
  EXPECT_TRUE(fs::is_symlink(Path("MAIL.$$$")));
  EXPECT_EQ(drill::ReadBytes(victim_), kVictimBytes);
}

TEST_F(ImportFileLinkTest, HolvaCheckNamesEveryLinkThatHolvaWillNotFollow) {
  HOLVA_LINUX_ONLY(kNotLinux);
  fs::create_symlink(victim_, Path("MAIL.$$$"));
  fs::permissions(Path("SALA.SAN"), fs::perms::owner_read | fs::perms::owner_write);
  const drill::ProcessResult check = drill::RunProcess(
      std::string(HOLVA_TOOLS_DIR) + "/holva-check", {directory_}, directory_, {});
  EXPECT_EQ(check.status, 2) << check.output;
  EXPECT_NE(check.output.find("MAIL.IN: error: a symbolic link, which HOLVA never follows: every "
                              "message to the neighbours stops, and no mail is held or given "
                              "back (make it the host's own file)\n"),
            std::string::npos)
      << check.output;
  EXPECT_NE(check.output.find("MAIL.$$$: error: a symbolic link, which HOLVA never follows: the "
                              "held mail is not given back\n"),
            std::string::npos)
      << check.output;
  ExpectLinkAndVictimUntouched();
}

}  // namespace
}  // namespace holva::testing
