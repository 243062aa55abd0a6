// A full disk: every write of a run may be the one that fills it. A
// message block, and the held mail given back, reach the import file whole
// or not at all, the held mail is never lost nor given back twice, and the
// log holds only whole lines. Swept over every byte count of the run's
// writes through holva-sim, and tried once on a real small file system.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "sample_files.h"
#include "sim_station.h"
#include "target_system.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

const std::string kNewMail = "SP OH2X @ OH2Y < OH2Z\r\nnew title\r\nnew mail\r\n/EX\r\n";
const std::string kHeldMail = "SP OH2H @ OH2Y < OH2Z\r\nheld title\r\nheld mail\r\n/EX\r\n";
const std::vector<std::string> kNeighbours = {kNeighbourAaa, kNeighbourBbb};

struct DiskScenario {
  std::string name;
  bool rescueMode;  // the host's files as in rescue mode, with mail held
  std::vector<std::string> words;
};

void PrintTo(const DiskScenario& scenario, std::ostream* out) { *out << scenario.name; }

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

class DiskFullTest : public SimStationTest, public ::testing::WithParamInterface<DiskScenario> {
 protected:
  void LayOut() {
    for (const auto& entry : fs::directory_iterator(directory_)) fs::remove_all(entry.path());
    WriteStation(kNeighbours);
    WriteFile("MAIL.IN", kNewMail);
    WriteFile("recv.msg",
              "SP HOLVA @ OH2RAV < OH9NEW\nOH9NEW\nSecurite A 1 2 3 4 5 Securite A\r\n\r\n/EX\r\n");
    if (!GetParam().rescueMode) {
      WriteFile("HOLVA.MOD", "HAM\r\n");
      return;
    }
    fs::remove(Path("host/INIT.RAV"));
    WriteFile("host/INIT.SRV", InitFile("rescue/", "rescue"));
    WriteFile("host/INIT.$$$", InitFile("normal/", "normal"));
    WriteFile("HOLVA.MOD", "RAVA\r\n");
    WriteFile("MAIL.$$$", kHeldMail);
  }
  drill::ProcessResult Run(std::vector<std::pair<std::string, std::string>> settings) {
    settings.push_back({"HOLVA_SIM_SEED", "7"});
    return HolvaWith(GetParam().words, settings);
  }
  // The import file may stop after any whole block of what the clean run
  // left in it, and nowhere else.
  static bool EndsAtABlock(const std::string& import, const std::string& clean) {
    if (clean.compare(0, import.size(), import) != 0) return false;
    return import.empty() ||
           (import.size() >= 5 && import.compare(import.size() - 5, 5, "/EX\r\n") == 0);
  }
};

TEST_P(DiskFullTest, BlocksAndHeldMailReachTheImportFileWholeOrNotAtAll) {
  LayOut();
  const std::string report = directory_ + ".ops";
  const drill::ProcessResult clean = Run({{"HOLVA_SIM_REPORT_OPS", report}});
  std::istringstream counted(drill::ReadBytes(report));
  fs::remove(report);
  int operations = 0;
  std::string kinds;
  long long bytes = 0;
  counted >> operations >> kinds >> bytes;
  ASSERT_GT(bytes, 0);
  const std::string cleanImport = ReadFile("MAIL.IN");
  int failures = 0;
  for (long long free = 0; free < bytes; ++free) {
    LayOut();
    const drill::ProcessResult run = Run({{"HOLVA_SIM_DISK_FREE", std::to_string(free)}});
    const std::string what = "with " + std::to_string(free) + " bytes free";
    if (run.status != clean.status) {
      ++failures;
      EXPECT_EQ(run.status, 101) << what << ": " << run.output;
      EXPECT_TRUE(EndsWithFatalStop(run.output, 101)) << what << ": " << run.output;
    }
    const std::string import = ReadFile("MAIL.IN");
    EXPECT_TRUE(EndsAtABlock(import, cleanImport)) << what << ": " << import;
    if (GetParam().rescueMode) {
      EXPECT_EQ(Occurrences(import + ReadFile("MAIL.$$$"), kHeldMail), 1) << what << ": held mail";
    }
    const std::string log = ReadFile("HOLVA.LOG");
    EXPECT_TRUE(log.empty() || log.compare(log.size() - 2, 2, "\r\n") == 0) << what << ": " << log;
  }
  EXPECT_GT(failures, 0) << "the sweep should fill the disk at some point";
}

INSTANTIATE_TEST_SUITE_P(
    EveryByte, DiskFullTest,
    ::testing::Values(DiskScenario{"CommandA", false, {"OH2OP", "2", "x", "x", "A"}},
                      DiskScenario{"CommandD", true, {"OH2OP", "2", "x", "x", "D"}},
                      DiskScenario{"CommandF", true, {"OH2OP", "2", "x", "x", "F"}},
                      DiskScenario{"CommandG", true, {"OH2OP", "2", "x", "x", "G"}},
                      DiskScenario{"StrangersOffer", false, {"recv.msg"}}),
    [](const auto& info) { return info.param.name; });

// The same on a real file system of 200 KB, filled up: command D finds room
// for the start of its block in the import file's last page and none for
// the rest. Mounting needs root; elsewhere the sweep above stands alone.
class SmallFileSystemTest : public SimStationTest {
 protected:
  void SetUp() override {
    SimStationTest::SetUp();
    mountPoint_ = directory_ + "/small";
    fs::create_directories(mountPoint_);
    if (geteuid() != 0 || mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=200k") != 0) {
      GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount(mountPoint_.c_str());
    SimStationTest::TearDown();
  }
  // Writes until the file system is full.
  void Fill() {
    std::ofstream filler(mountPoint_ + "/filler", std::ios::binary);
    const std::string page(4096, 'f');
    const auto pageSize = static_cast<std::streamsize>(page.size());
    for (int i = 0; i < 100 && filler.write(page.data(), pageSize); ++i) filler.flush();
  }
  std::string mountPoint_;
  bool mounted_ = false;
};

TEST_F(SmallFileSystemTest, AFullDiskNeverLeavesHalfABlockForTheNextMessageToSwallow) {
  WriteStation(kNeighbours);
  WriteFile("HOLVA.MOD", "RAVA\r\n");
  std::string config = ReadFile("HOLVA.SYS");
  config.replace(config.find("MAIL.IN"), 7, "small/MAIL.IN");
  config.replace(config.find("HOLVA.LOG"), 9, "small/HOLVA.LOG");
  WriteFile("HOLVA.SYS", config);
  // The last pages of the import file and the log have room for 40 and 400
  // bytes: enough for the log line and the first bytes of the block.
  const std::string head = "SP OH2X @ OH2Y < OH2Z\r\nnew title\r\n", tail = "\r\n/EX\r\n";
  const std::string waiting = head + std::string(4096 - 40 - head.size() - tail.size(), 'p') + tail;
  WriteFile("small/MAIL.IN", waiting);
  WriteFile("small/HOLVA.LOG", std::string(4096 - 400 - 2, 'l') + "\r\n");
  Fill();
  const drill::ProcessResult full = Command("D");
  EXPECT_EQ(full.status, 101) << full.output;
  EXPECT_TRUE(EndsWithFatalStop(full.output, 101)) << full.output;
  EXPECT_EQ(ReadFile("small/MAIL.IN"), waiting) << "no half block";
  EXPECT_NE(full.errors.find(std::string("write small/MAIL.IN: ") + kDiskFullReason),
            std::string::npos)
      << full.errors;

  fs::remove(mountPoint_ + "/filler");
  WriteFile("recv.msg",
            "SP HOLVA @ OH2RAV < OH9NEW\nOH9NEW\nSecurite A 1 2 3 4 5 Securite A\r\n\r\n/EX\r\n");
  EXPECT_EQ(Holva({Path("recv.msg")}).status, 0);
  const std::string after = ReadFile("small/MAIL.IN");
  ASSERT_EQ(after.compare(0, waiting.size(), waiting), 0);
  const std::vector<drill::MailBlock> notice = drill::ParseImportFile(after.substr(waiting.size()));
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_EQ(notice[0].addressee, "OH2SYS");
  EXPECT_EQ(notice[0].body.size(), 9u) << "the sysop's notice arrives whole";
}

}  // namespace
}  // namespace holva::testing
