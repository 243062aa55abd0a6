// Someone with write access to the station directory plants a symbolic
// link under the name of a temporary or ".new" file, pointing at a file of
// theirs or of a victim. HOLVA removes the link and creates its own file:
// the victim keeps its bytes, its mode and its owner, and what is renamed
// into place is always a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "drill/network/files.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

struct PlantedLink {
  std::string name;      // the link's name in the station directory
  std::string replaced;  // the file that the temporary file becomes
  std::vector<std::string> words;
  std::string received;  // a received message, for server calls
};

void PrintTo(const PlantedLink& link, std::ostream* out) { *out << link.name; }

const std::string kRightAnswer = SecretCharacters(3, {11, 12, 13, 14, 15});

class PlantedLinkTest : public SimStationTest, public ::testing::WithParamInterface<PlantedLink> {};

TEST_P(PlantedLinkTest, IsRemovedNeverFollowed) {
  HOLVA_LINUX_ONLY(
      "Wine shows a Unix symbolic link to a Windows program as the file it names, so no Windows "
      "program can tell the two apart; on Windows a symbolic link is a reparse point that only "
      "an administrator can make, and deleting it removes the link");
  const PlantedLink& c = GetParam();
  WriteStation({kNeighbourAaa});
  WriteFile("HOLVA.MOD", "HAM\r\n");
  if (!c.received.empty()) WriteFile("recv.msg", c.received);
  const std::string victim = directory_ + ".victim";
  drill::WriteBytes(victim, "the victim's own bytes\n");
  chmod(victim.c_str(), 0644);
  fs::create_symlink(victim, Path(c.name));

  const drill::ProcessResult run = Holva(c.words);
  EXPECT_NE(run.status, 2) << run.output;
  EXPECT_EQ(drill::ReadBytes(victim), "the victim's own bytes\n");
  struct stat info;
  ASSERT_EQ(stat(victim.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
  ASSERT_EQ(lstat(Path(c.replaced).c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << c.replaced << " is no longer a regular file";
  EXPECT_FALSE(Exists(c.name)) << "the temporary file was renamed into place";
  fs::remove(victim);
}

std::string Received(const std::string& line, const std::string& routing = "") {
  return "SP HOLVA @ OH2RAV < OH2AAA\nOH2AAA\n" + (routing.empty() ? "" : routing + "\r\n") + line +
         "\r\n\r\n/EX\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    InTheStation, PlantedLinkTest,
    ::testing::Values(
        PlantedLink{"HUUHAATA.JES", "HOLVA.SYS", {"OH2OP", "2", "x", "x", "A"}, ""},
        PlantedLink{"HOLVA.MOD.new", "HOLVA.MOD", {"OH2OP", "2", "x", "x", "B"}, ""},
        PlantedLink{
            "NEWFILE.$$$", "HOLVA.SYS", {"recv.msg"}, Received("Securite A 1 2 3 4 5 Securite A")},
        PlantedLink{"NUMEROT.$$$",
                    "HOLVA.NRO",
                    {"recv.msg"},
                    Received("Securite B 1 2 3 4 5 Securite B", "R:261225/0617Z @:OH2AAA #:113")},
        PlantedLink{"HUUHAA.HUU",
                    "HOLVA.SYS",
                    {"recv.msg"},
                    Received("Securite C " + kRightAnswer + " Securite C")},
        PlantedLink{"XYZXYZXY.XZY",
                    "SALA.SAN",
                    {"recv.msg"},
                    Received("Securite D " + CodeWord(1) + " Securite D")},
        PlantedLink{"ABCDEF.XXX.new", "ABCDEF.XXX", {"OH2OP", "0"}, ""},
        PlantedLink{"HYSHYS.HYS.new", "HYSHYS.HYS", {"OH2OP", "2", "x", "x", "E"}, ""}),
    [](const auto& info) {
      std::string name;
      for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
}  // namespace holva::testing
