// Absolute paths in the form of the system HOLVA runs on, from the host's
// command line and from the station's files: "/srv/fbb/..." on Linux, and
// "C:\FBB\..." with a drive and backslashes on Windows, where the host
// gives a server the absolute path of its w_servNN.IN.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp437.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "platform/sim_control.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

// Wine shows the machine's root as drive Z:.
std::string NativePath(std::string path) {
  if (!kWindowsPrograms) return path;
  for (char& c : path) c = c == '/' ? '\\' : c;
  return "Z:" + path;
}

class NativePathTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kNeighbourAaa});
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
  std::string Native(const std::string& name) const { return NativePath(Path(name)); }
};

TEST_F(NativePathTest, TheServerReadsTheMessageAtItsAbsolutePath) {
  // An offer of new positions is taken into HOLVA.SYS.
  WriteFile("spool/w_serv01.IN",
            "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite B 7 7 7 7 7 Securite B\r\n\r\n/EX\r\n");
  const drill::ProcessResult offer = Holva({Native("spool/w_serv01.IN")});
  EXPECT_EQ(offer.status, 0) << offer.output << offer.errors;
  EXPECT_NE(ReadFile("HOLVA.SYS").find("\r\nOH2AAA 7 7 7 7 7      "), std::string::npos);
  // A message with a wrong password is deleted where it lies.
  WriteFile("spool/w_serv02.IN",
            "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nQUM Alue XXXXX QUM Alue\r\n\r\n/EX\r\n");
  const drill::ProcessResult wrong = Holva({Native("spool/w_serv02.IN")});
  EXPECT_EQ(wrong.status, 0) << wrong.output << wrong.errors;
  EXPECT_FALSE(Exists("spool/w_serv02.IN"));
}

// Every path of HOLVA.SYS and INIT.SRV's message directories absolute: the
// switch to rescue mode and back finds, moves and writes the same files as
// with the relative paths of the sample station.
TEST_F(NativePathTest, TheSettingsPathsReachTheHostsFilesBothWays) {
  const std::string separator = kWindowsPrograms ? "\\" : "/";
  WriteFile("HOLVA.SYS", DosLines({"OH2RAV", Native("mail/MAIL.IN"), Native("SALA.SAN"), "OH2SYS",
                                   Native("host") + separator, Native("HOLVA.MOD"),
                                   Native("log/HOLVA.LOG"), kNeighbourAaa}));
  WriteFile("host/INIT.SRV", InitFile(Native("normal") + separator, "normal"));
  WriteFile("host/INIT.RAV", InitFile(Native("rescue") + separator, "rescue"));
  WriteFile("mail/MAIL.IN", "SP OH2X @ OH2Y < OH2Z\r\nmail\r\n/EX\r\n");
  fs::create_directories(Path("log"));

  LogIn();
  EXPECT_EQ(Command("B").status, platform::sim::kRestartStatus);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "RAVA\r\n");
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile(Native("rescue") + separator, "rescue"));
  EXPECT_EQ(ReadFile("rescue/DIRMES.SYS"),
            DirectoryBytes(194, 'n') + DirectoryBytes(300, 'r').substr(194));
  EXPECT_FALSE(Exists("mail/MAIL.IN"));
  EXPECT_EQ(ReadFile("MAIL.$$$"), "SP OH2X @ OH2Y < OH2Z\r\nmail\r\n/EX\r\n");

  LogIn();
  EXPECT_EQ(Command("F").status, platform::sim::kRestartStatus);
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(ReadFile("host/INIT.SRV"), InitFile(Native("normal") + separator, "normal"));
  EXPECT_EQ(ReadFile("mail/MAIL.IN"), "SP OH2X @ OH2Y < OH2Z\r\nmail\r\n/EX\r\n");
  EXPECT_NE(ReadFile("log/HOLVA.LOG").find(Cp437("Boksi siirtyi HAM-tilaan").str()),
            std::string::npos);
}

}  // namespace
}  // namespace holva::testing
