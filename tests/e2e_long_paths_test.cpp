// Paths longer than 255 characters, from the host's command line and from
// HOLVA.SYS, are used whole: a path cut at 255 characters would read, write
// or delete another file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/cp437.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "sample_files.h"
#include "sim_station.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

class LongPathTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    WriteStation({kNeighbourAaa});
    WriteFile("HOLVA.MOD", "HAM\r\n");
  }
  // A path of more than 255 characters whose first 255 name another file:
  // the cut falls into the name of the second directory.
  std::string LongPath(const std::string& name) {
    const std::string directory = Path(std::string(150, 'd') + "/" + std::string(150, 'e'));
    fs::create_directories(directory);
    std::string path = directory + "/" + name;
    EXPECT_LT(path.substr(0, 255).size(), directory.size()) << "the cut falls inside";
    return path;
  }
};

TEST_F(LongPathTest, TheServerReadsAndDeletesTheMessageItWasGiven) {
  const std::string message = LongPath("msg");
  const std::string cut = message.substr(0, 255);
  const std::string right = SecretCharacters(3, {11, 12, 13, 14, 15});
  drill::WriteBytes(message,
                    "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nQUM Alue XXXXX QUM Alue\r\n\r\n/EX\r\n");
  drill::WriteBytes(cut,
                    "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite C " + right + " Securite C\r\n");
  const drill::ProcessResult run = Holva({message});
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(fs::exists(message)) << "the message it was given is gone";
  EXPECT_TRUE(fs::exists(cut)) << "the other file is untouched";
  EXPECT_EQ(LogTexts(), std::vector<std::string>{
                            Cp437("Huom!  E tyypin sanoma väärällä salasanalla OH2AAA:lta").str()});
  EXPECT_EQ(ReadFile("HOLVA.MOD"), "HAM\r\n");
}

TEST_F(LongPathTest, AnImportPathOfTheSettingsIsUsedWhole) {
  const std::string import = LongPath("mail");
  std::string config = ReadFile("HOLVA.SYS");
  config.replace(config.find("MAIL.IN"), 7, import);
  WriteFile("HOLVA.SYS", config);
  ASSERT_EQ(Command("A").status, 0);
  EXPECT_EQ(drill::ParseImportFile(drill::ReadBytes(import)).size(), 1u);
  EXPECT_FALSE(fs::exists(import.substr(0, 255)));
  EXPECT_EQ(ReadFile("HOLVA.SYS").substr(0, config.find("OH2AAA")),
            config.substr(0, config.find("OH2AAA")));
}

// A rewrite of HOLVA.SYS copies the lines it does not change as they stood,
// however long.
TEST_F(LongPathTest, ARewriteKeepsTheLongLinesItDoesNotChange) {
  const std::string comment = "# " + std::string(300, 'c');
  WriteStation({comment, kNeighbourAaa});
  WriteFile("recv.msg", "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\nSecurite B 7 7 7 7 7 Securite B\r\n");
  ASSERT_EQ(Holva({Path("recv.msg")}).status, 0);
  const std::string config = ReadFile("HOLVA.SYS");
  EXPECT_NE(config.find("\r\n" + comment + "\r\nOH2AAA 7 7 7 7 7 "), std::string::npos) << config;
}

}  // namespace
}  // namespace holva::testing
