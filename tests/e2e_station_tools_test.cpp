// The station's tools as a sysop runs them: holva-check on the sample
// station, on every station the drill lays out and on what holva-setup
// makes; holva-keygen's files; holva-log; the drill's dry run of a real
// station; and the options of holva itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>

#include "core/version.h"
#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "drill/network/process.h"
#include "sample_files.h"
#include "target_system.h"
#include "temporary_directory.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTools = HOLVA_TOOLS_DIR;
const fs::path kSample = fs::path(HOLVA_SOURCE_DIR) / "samples/station";

class StationToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = MakeTemporaryDirectory("holva-tools"); }
  void TearDown() override { fs::remove_all(work_); }
  drill::ProcessResult Tool(
      const std::string& name, const std::vector<std::string>& words,
      const std::vector<std::pair<std::string, std::string>>& environment = {}) {
    return drill::RunProcess(kTools + "/" + name, words, work_.string(), environment);
  }
  // The sample station as a sysop copies it: the password file made private.
  fs::path CopyOfTheSample() {
    fs::path copy = work_ / "station";
    fs::copy(kSample, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    chmod((copy / "SALA.SAN").c_str(), 0600);
    return copy;
  }
  fs::path work_;
};

// What holva-check says first of the sample station.
const std::string kSampleSummary =
    "OH2RAA: normal mode (HAM), code index 1, challenges exchanged both ways with 2 of 2 "
    "neighbours\n";

TEST_F(StationToolsTest, TheSampleStationHasNoFindings) {
  const drill::ProcessResult check = Tool("holva-check", {CopyOfTheSample().string()});
  EXPECT_EQ(check.output, ToolText(kSampleSummary + CheckedAsTheOwner() + "no findings\n"));
  EXPECT_EQ(check.status, 0);
}

// The readiness report printed, and sent: one message block at the end of
// the host's import file, to the user at the BBS --to names; an address
// that is no callsign is refused before anything is read.
TEST_F(StationToolsTest, TheReadinessReportIsPrintedOrWrittenIntoTheImportFile) {
  const fs::path station = CopyOfTheSample();
  const drill::ProcessResult printed = Tool("holva-check", {"--report", station.string()});
  EXPECT_EQ(printed.status, 0) << printed.errors;
  EXPECT_TRUE(
      printed.output.starts_with(ToolText("HOLVA readiness report 1\nstation: OH2RAA\nsysop: ")))
      << printed.output;
  EXPECT_TRUE(printed.output.ends_with(ToolText("\nend of report\n"))) << printed.output;
  const drill::ProcessResult sent =
      Tool("holva-check", {"--report", "--to", "OH2CRD@OH5BBS", station.string()});
  EXPECT_EQ(sent.status, 0) << sent.errors;
  EXPECT_EQ(sent.output,
            ToolText("the readiness report is in the import file MAIL.IN, to OH2CRD@OH5BBS\n"));
  const std::string import = drill::ReadBytes(station / "MAIL.IN");
  EXPECT_TRUE(
      import.starts_with("SP OH2CRD @ OH5BBS < OH2RAA\r\nHOLVA readiness OH2RAA\r\n"
                         "HOLVA readiness report 1\r\n"))
      << import;
  EXPECT_TRUE(import.ends_with("end of report\r\n/EX\r\n")) << import;
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--to", "OH2CRD", station.string()},
        {"--report", "--to", "../OH2", station.string()},
        {"--report", "--to", "OH2CRD@OH5BBS.FIN", station.string()}}) {
    const drill::ProcessResult refused = Tool("holva-check", words);
    EXPECT_EQ(refused.status, 64) << words[1];
    EXPECT_EQ(refused.output, "") << words[1];
  }
  EXPECT_EQ(Tool("holva-check", {"--report", "--to", "../OH2", station.string()}).errors,
            ToolText("holva-check: --to ../OH2: not CALLSIGN or CALLSIGN@BBS, each 1 to 6 "
                     "letters and digits\n"));
  EXPECT_EQ(drill::ReadBytes(station / "MAIL.IN"), import);
  const drill::ProcessResult none = Tool("holva-check", {"--report", work_.string()});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(none.errors.starts_with("holva-check: no report: HOLVA.SYS")) << none.errors;
}

// The host reads the station with the rights of the user it runs as, the
// station's owner: a file of root's that only root may read is, to the
// host, a file it cannot read, however clean the station looks to root.
// holva-check run as root reads as that owner and names the file.
TEST_F(StationToolsTest, RootChecksAsTheStationsOwnerAndNamesWhatTheOwnerCannotRead) {
  HOLVA_LINUX_ONLY("an owner's bits and the rights of another user");
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a station to another user";
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr) << "no user nobody to give the station to";
  const std::string checkedAs = "checked as the user nobody (the station's owner)\n";
  struct Case {
    const char* file;  // made root's, 0600
    std::string output;
    int status;
  };
  const Case cases[] = {
      {"conf/forward.sys",
       kSampleSummary + checkedAs +
           "conf/forward.sys: warning: cannot be read: the host has no route to any neighbour\n",
       1},
      {"SALA.SAN",
       "OH2RAA: normal mode (HAM), code index not 1 to 5, challenges exchanged both ways with 2 "
       "of 2 neighbours\n" +
           checkedAs +
           "SALA.SAN: error: the password file cannot be read: no run of HOLVA can start\n",
       2},
      {"HOLVA.SYS", checkedAs + "HOLVA.SYS: error: cannot be read: no run of HOLVA can start\n", 2},
  };
  fs::permissions(work_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  for (const Case& c : cases) {
    const fs::path station = CopyOfTheSample();
    ASSERT_EQ(lchown(station.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    for (const auto& entry : fs::recursive_directory_iterator(station)) {
      ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(chown((station / c.file).c_str(), 0, 0), 0);
    ASSERT_EQ(chmod((station / c.file).c_str(), 0600), 0);
    const drill::ProcessResult check = Tool("holva-check", {station.string()});
    EXPECT_EQ(check.output, c.output) << c.file;
    EXPECT_EQ(check.status, c.status) << c.file;
    // As root, the file's owner, it reads as it always did.
    EXPECT_EQ(Tool("holva-check", {"--user", "root", station.string()}).output.find(c.file),
              std::string::npos)
        << c.file;
    fs::remove_all(station);
  }
}

TEST_F(StationToolsTest, EveryStationTheDrillLaysOutHasNoFindings) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  for (const std::string network : {"sample", "ring:4", "star:5", "mesh:10:3"}) {
    const fs::path work = work_ / network;
    const drill::ProcessResult drill =
        Tool("holva-drill", {"--work", work.string(), "--quiet", network, "readiness"});
    ASSERT_EQ(drill.status, 0) << network << ": " << drill.output;
    for (const auto& station : fs::directory_iterator(work)) {
      const drill::ProcessResult check = Tool("holva-check", {station.path().string()});
      const std::string summary = check.output.substr(0, check.output.find('\n') + 1);
      EXPECT_NE(summary.find(": normal mode (HAM), code index 1, challenges exchanged both ways"),
                std::string::npos)
          << summary;
      EXPECT_EQ(check.output.substr(summary.size()),
                ToolText(CheckedAsTheOwner() + "no findings\n"))
          << station.path();
      EXPECT_EQ(check.status, 0) << station.path();
    }
  }
}

// The drill's broken stations are broken in ways holva-check names.
TEST_F(StationToolsTest, TheDrillsBrokenStationsAreNamed) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  drill::WriteBytes(work_ / "broken.net",
                    "station OH2RAA\n"
                    "station OH3RBB no-trailing-separator\n"
                    "station OH4RCC lowercase-mode\n"
                    "station OH5RDD missing=host/INIT.RAV\n"
                    "link OH2RAA OH3RBB\nlink OH2RAA OH4RCC\nlink OH2RAA OH5RDD\n");
  drill::WriteBytes(work_ / "nothing.exercise", "# only the layout\n");
  Tool("holva-drill", {"--work", (work_ / "net").string(), "--quiet",
                       (work_ / "broken.net").string(), (work_ / "nothing.exercise").string()});
  const std::pair<const char*, const char*> expected[] = {
      {"OH3RBB", "HOLVA.SYS:6: error: the directory of INIT.SRV has no trailing '/'"},
      {"OH4RCC", "HOLVA.MOD:1: error: the mode word is \"ham\", not HAM or RAVA"},
      // Its mode file says HAM, as holva-setup writes it.
      {"OH5RDD",
       "host/INIT.RAV: error: missing while the mode file says HAM: the switch to "
       "rescue mode stops"},
  };
  for (const auto& [station, finding] : expected) {
    const drill::ProcessResult check = Tool("holva-check", {(work_ / "net" / station).string()});
    EXPECT_NE(check.output.find(finding), std::string::npos) << station << ": " << check.output;
    EXPECT_EQ(check.status, 2) << station;
  }
}

TEST_F(StationToolsTest, KeygenMakesAPrivateFileThatPassesTheCheckAndKeepsAnOldOne) {
  const fs::path station = CopyOfTheSample();
  fs::remove(station / "SALA.SAN");
  const std::string path = (station / "SALA.SAN").string();
  ASSERT_EQ(Tool("holva-keygen", {path}).status, 0);
  // Windows keeps access rules, not these bits: there holva-check, which
  // reads them, says below that the file is private.
  if (!kWindowsPrograms) {
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  const std::vector<std::string> lines = drill::SplitLines(drill::ReadBytes(path));
  ASSERT_EQ(lines.size(), 9u);
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(lines[k].size(), k < 3 ? 77u : 78u) << k;
    EXPECT_EQ(lines[k].find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
  }
  EXPECT_EQ(lines[8], "1");
  EXPECT_EQ(Tool("holva-check", {station.string()}).output,
            ToolText(kSampleSummary + CheckedAsTheOwner() + "no findings\n"));
  const std::string first = drill::ReadBytes(path);
  const drill::ProcessResult again = Tool("holva-keygen", {path});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(drill::ReadBytes(path), first) << "never overwritten unless told";
  EXPECT_EQ(Tool("holva-keygen", {"--force", path}).status, 0);
  EXPECT_NE(drill::ReadBytes(path), first);
}

// In a directory that others can write, the new file could be swapped for
// theirs between its close and its rename (it happened once in 200 tries):
// keygen refuses such a directory, unless the sticky bit keeps others from
// removing files they do not own. A comment is one line: one with a line
// end would shift the secret lines.
TEST_F(StationToolsTest, KeygenRefusesADirectoryOthersCanWriteAndACommentOfSeveralLines) {
  HOLVA_LINUX_ONLY("the mode bits of a directory are a Linux station's");
  const fs::path open = work_ / "open";
  fs::create_directories(open);
  chmod(open.c_str(), 0777);
  const drill::ProcessResult refused = Tool("holva-keygen", {(open / "SALA.SAN").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("is writable by others, who could swap the new file"),
            std::string::npos)
      << refused.errors;
  EXPECT_FALSE(fs::exists(open / "SALA.SAN"));
  EXPECT_FALSE(fs::exists(open / "SALA.SAN.new"));
  chmod(open.c_str(), 01777);
  EXPECT_EQ(Tool("holva-keygen", {(open / "SALA.SAN").string()}).status, 0) << "sticky";
  const std::string path = (work_ / "SALA.SAN").string();
  for (const std::string comment : {"two\r\nlines", "bell\a", "line\n"}) {
    const drill::ProcessResult twoLines = Tool("holva-keygen", {"--comment", comment, path});
    EXPECT_EQ(twoLines.status, 64) << comment;
    EXPECT_FALSE(fs::exists(path)) << comment;
  }
  ASSERT_EQ(Tool("holva-keygen", {"--comment", "network of 2026, made at OH2RAA", path}).status, 0);
  EXPECT_EQ(drill::SplitLines(drill::ReadBytes(path)).front(), "# network of 2026, made at OH2RAA");
}

// A host tree as the host leaves it after its first start: its
// configuration, and its data directory with the files it made.
class SetupTest : public StationToolsTest {
 protected:
  void SetUp() override {
    StationToolsTest::SetUp();
    HOLVA_LINUX_ONLY("holva-setup reads the Linux host's fbb.conf and is built for Linux only");
    WriteHostConfig(work_ / "data");
    drill::WriteBytes(work_ / "conf/reject.sys", "R B * * * * *\n");
    // Debian's forward.sys includes the AMSAT block; its bbs.sys lists AMSAT.
    drill::WriteBytes(work_ / "conf/forward.sys", "# LIST OF FORWARD SCRIPTS\n< fwd/amsat.fwd\n");
    drill::WriteBytes(work_ / "conf/fwd/amsat.fwd", "A AMSAT\n  P A\n  B AMSAT\n-----\n");
    drill::WriteBytes(work_ / "conf/bbs.sys",
                      "# BBS forward partner list\n01 AMSAT \n02 \n03 \n04 \n");
    chmod((work_ / "conf/forward.sys").c_str(), 0644);
    fs::create_directories(work_ / "mail");
    fs::copy(kSample / "data/normal", work_ / "data", fs::copy_options::recursive);
    drill::WriteBytes(work_ / "conf/port.sys", kRadioPortSys);
    drill::WriteBytes(work_ / "pg/other", "#!/bin/sh\n");
  }
  // The host's fbb.conf, naming `data` as its data directory.
  void WriteHostConfig(const fs::path& data) {
    const std::string root = work_.string();
    drill::WriteBytes(work_ / "conf/fbb.conf",
                      "# FBB Set-up file\nversion = FBB7.0.11\ncallsign = OH2RAA.FIN.EU\nssid = 0\n"
                      "qraloc = KP20LE\ncity = Helsinki\nname = Sysop\nsysop = OH2SYS\n"
                      "data = " +
                          data.string() + "\nconfig = " + root +
                          "/conf\n"
                          "import = " +
                          root + "/mail/mail.in\npg = " + root +
                          "/pg\n"
                          "sdir = " +
                          root + "/server\n");
  }
  // port.sys as the host's own set-up writes it: one radio port.
  static constexpr const char* kRadioPortSys =
      "# FBB7.0.11\n#\n#Ports TNCs\n 1     1\n#\n#Com Interface Adress (Hex) Baud\n"
      " 1   9         0            9600\n#\n"
      "#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode  Freq\n"
      " 0   0    0   0      0     0     0     0      00/01   ----  File-fwd.\n"
      " 1   4    1   vhf    250   2     1     10     00/15   XUWYL 145\n"
      "#\n# End of file.\n#\n";
  // The lines every set-up of the sample host begins with: the station's
  // files made, its rescue data directory with the host's shared files
  // linked in, and the programs linked.
  std::string StationMadeLines() const {
    const std::string w = work_.string();
    std::string lines =
        "holva-setup: made " + w + "/holva readable and writable by its owner only\n";
    for (const char* file :
         {"HOLVA.SYS", "SALA.SAN", "HOLVA.MOD", "host/INIT.SRV", "host/INIT.RAV"})
      lines += "holva-setup: made " + w + "/holva/" + file + "\n";
    return lines + "holva-setup: made the rescue data directory " + w + "/holva/rescue-data/\n" +
           "holva-setup: linked " + w + "/holva/rescue-data/inf.sys to " + w +
           "/data/inf.sys, the user database: the same operators are known in both modes\n" +
           "holva-setup: linked " + w + "/holva/rescue-data/wfbid.sys to " + w +
           "/data/wfbid.sys, the BID database: a message taken in before a mode switch is "
           "refused when its sender sends it again after the switch\n" +
           "holva-setup: linked " + w + "/holva/holva to " + kTools + "/holva\n" +
           "holva-setup: linked " + w + "/holva/other to " + w + "/pg/other\n";
  }
  drill::ProcessResult SetUpStation(std::vector<std::string> more = {}) {
    std::vector<std::string> words = {"--fbb-conf",  (work_ / "conf/fbb.conf").string(),
                                      "--station",   (work_ / "holva").string(),
                                      "--neighbour", "OH3RBB=127.0.0.1:6302",
                                      "--neighbour", "OH5RC",
                                      "--holva",     kTools + "/holva"};
    words.insert(words.end(), more.begin(), more.end());
    return Tool("holva-setup", words);
  }
  std::string HostFiles() {
    return drill::ReadBytes(work_ / "conf/reject.sys") +
           drill::ReadBytes(work_ / "conf/forward.sys") + drill::ReadBytes(work_ / "conf/bbs.sys");
  }
};

const char kForwardBlocks[] =
    "A OH3RBB\n  P A\n  C C OH3RBB 127.0.0.1 6302\n  V OH2RAA$W\n  B OH3RBB\n-----\n"
    "A OH5RC\n  P A\n  C C OH5RC\n  B OH5RC\n-----\n";

// Without --edit-host the host's own files are left alone: the forward
// blocks the host lacks are printed, and the check names the neighbours
// that have none.
TEST_F(SetupTest, MakesAStationThatPassesTheCheckAndTheHostStartsOnWithoutAQuestion) {
  const std::string hostFiles = HostFiles();
  const drill::ProcessResult setup = SetUpStation();
  ASSERT_EQ(setup.status, 0) << setup.errors;
  std::string printed;
  for (const std::string& line : drill::SplitLines(kForwardBlocks)) printed += "\n    " + line;
  EXPECT_NE(
      setup.output.find("holva-setup: to do: add to " + (work_ / "conf/forward.sys").string() +
                        " the forward blocks of the neighbours (holva-setup --edit-host "
                        "does it):" +
                        printed + "\n"),
      std::string::npos)
      << setup.output;
  // Where the operators' address line goes: after the callsign lines, the
  // first line being the password of every callsign without one.
  EXPECT_NE(setup.output.find("over telnet, add a line \"ADDRESS +\" (127.0.0.1 + for this "
                              "machine) for the operators' address at the end of " +
                              (work_ / "conf/passwd.sys").string() +
                              ", after its callsign lines: its first line that is not a comment "
                              "stays the password of every callsign without a line of its own"),
            std::string::npos)
      << setup.output;
  const drill::ProcessResult check = Tool("holva-check", {(work_ / "holva").string()});
  EXPECT_EQ(check.status, 1) << check.output;
  for (const char* line : {"HOLVA.SYS:27: warning: the host has no forward block for OH3RBB",
                           "HOLVA.SYS:28: warning: the host has no forward block for OH5RC"}) {
    EXPECT_NE(check.output.find(line), std::string::npos) << check.output;
  }
  EXPECT_EQ(check.output.find("error"), std::string::npos) << check.output;
  // Both modes know the same operators and the same BIDs; the other PG
  // programs are found.
  EXPECT_EQ(fs::read_symlink(work_ / "holva/rescue-data/inf.sys"), work_ / "data/inf.sys");
  EXPECT_EQ(fs::read_symlink(work_ / "holva/rescue-data/wfbid.sys"), work_ / "data/wfbid.sys");
  EXPECT_EQ(fs::read_symlink(work_ / "holva/other"), work_ / "pg/other");
  const std::string rescue = drill::ReadBytes(work_ / "holva/host/INIT.RAV");
  EXPECT_NE(rescue.find("\ndata = " + (work_ / "holva/rescue-data").string() + "\n"),
            std::string::npos);
  // In either mode the host starts HOLVA from the station's directory.
  for (const char* init : {"holva/host/INIT.SRV", "holva/host/INIT.RAV"}) {
    const std::string text = drill::ReadBytes(work_ / init);
    for (const char* key : {"pg", "sdir"}) {
      EXPECT_NE(text.find(std::string("\n") + key + " = " + (work_ / "holva").string() + "\n"),
                std::string::npos)
          << init << ": " << text;
    }
  }
  EXPECT_NE(rescue.find("\naskinfo = NO\nserver = HOLVA holva Rescue network server\n"),
            std::string::npos)
      << rescue;
  EXPECT_EQ(HostFiles(), hostFiles) << "the host's own files are left alone";
}

TEST_F(SetupTest, NeverOverwritesAStationFileAndEditsTheHostOnlyWhenAsked) {
  ASSERT_EQ(SetUpStation().status, 0);
  const std::string config = drill::ReadBytes(work_ / "holva/HOLVA.SYS");
  const std::string hostFiles = HostFiles();
  const drill::ProcessResult again = SetUpStation({"--edit-host"});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.errors.find("HOLVA.SYS exists: holva-setup never overwrites a station file"),
            std::string::npos)
      << again.errors;
  EXPECT_EQ(drill::ReadBytes(work_ / "holva/HOLVA.SYS"), config);
  EXPECT_EQ(HostFiles(), hostFiles);
  fs::remove_all(work_ / "holva");
  const drill::ProcessResult edited = SetUpStation({"--edit-host"});
  ASSERT_EQ(edited.status, 0) << edited.errors;
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/reject.sys"), "");
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/reject.sys.orig"), "R B * * * * *\n");
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/forward.sys"),
            std::string("# LIST OF FORWARD SCRIPTS\n< fwd/amsat.fwd\n") + kForwardBlocks);
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/bbs.sys"),
            "# BBS forward partner list\n01 AMSAT \n02 OH3RBB\n03 OH5RC\n04 \n");
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/bbs.sys.orig"),
            "# BBS forward partner list\n01 AMSAT \n02 \n03 \n04 \n");
  struct stat info {};
  ASSERT_EQ(stat((work_ / "conf/forward.sys").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u) << "the host's file keeps its permissions";
  const drill::ProcessResult check = Tool("holva-check", {(work_ / "holva").string()});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_EQ(check.output.find("warning"), std::string::npos) << check.output;
  // A second station of the same host finds the blocks there already.
  const drill::ProcessResult second =
      Tool("holva-setup",
           {"--fbb-conf", (work_ / "conf/fbb.conf").string(), "--station",
            (work_ / "second").string(), "--neighbour", "OH3RBB", "--holva", kTools + "/holva",
            "--rescue-data", (work_ / "second-rescue").string(), "--edit-host"});
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/forward.sys"),
            std::string("# LIST OF FORWARD SCRIPTS\n< fwd/amsat.fwd\n") + kForwardBlocks);
}

// The station is its owner's alone; a link planted where holva-setup would
// make its host/ directory is refused, and nothing is written through it.
TEST_F(SetupTest, TheStationIsPrivateAndAPlantedLinkIsNeverWrittenThrough) {
  ASSERT_EQ(SetUpStation().status, 0);
  struct stat info {};
  ASSERT_EQ(stat((work_ / "holva").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  fs::remove_all(work_ / "holva");
  fs::create_directories(work_ / "holva");
  fs::create_directories(work_ / "attacker");
  fs::create_directory_symlink(work_ / "attacker", work_ / "holva/host");
  const drill::ProcessResult planted = SetUpStation();
  EXPECT_EQ(planted.status, 1);
  EXPECT_NE(planted.errors.find("host is a symbolic link"), std::string::npos) << planted.errors;
  EXPECT_TRUE(fs::is_empty(work_ / "attacker"));
  EXPECT_FALSE(fs::exists(work_ / "holva/HOLVA.SYS"));
}

// What holva-setup needs and is not given is named, and nothing is made.
TEST_F(SetupTest, ARequestThatLacksWhatTheStationNeedsIsRefused) {
  const std::string fbbConf = (work_ / "conf/fbb.conf").string();
  const std::string host = drill::ReadBytes(fbbConf);
  struct Case {
    const char* name;
    std::string fbbConf;  // the host's configuration
    std::vector<std::string> words;
    std::string errors;
  };
  const auto without = [&](const std::string& line) {
    std::string text = host;
    return text.erase(text.find(line), line.size());
  };
  const Case cases[] = {
      {"no sysop",
       without("sysop = OH2SYS\n"),
       {},
       "holva-setup: no sysop: give --sysop or set sysop in " + fbbConf + "\n"},
      {"no data line",
       without("data = " + (work_ / "data").string() + "\n"),
       {},
       "holva-setup: no data = line in " + fbbConf + "\n"},
      {"no import line",
       without("import = " + (work_ / "mail/mail.in").string() + "\n"),
       {},
       "holva-setup: no import = line in " + fbbConf + "\n"},
      {"a callsign of seven",
       host,
       {"--callsign", "OH2RAAX"},
       "holva-setup: the station's callsign 'OH2RAAX' is not 1 to 6 characters (--callsign)\n"},
      {"a neighbour of seven",
       host,
       {"--neighbour", "OH3RBBX"},
       "holva-setup: the neighbour 'OH3RBBX' is not a callsign of 1 to 6 characters\n"},
      {"a neighbour with a blank",
       host,
       {"--neighbour", "OH3 RB"},
       "holva-setup: the neighbour 'OH3 RB' is not a callsign of 1 to 6 characters\n"},
      {"a forward port of two letters",
       host,
       {"--forward-port", "AB"},
       "holva-setup: the forward port 'AB' is not a port letter A to Z\n"},
      {"a rescue data directory that exists",
       host,
       {"--rescue-data", (work_ / "mail").string()},
       "holva-setup: " + (work_ / "mail").string() +
           "/ exists: holva-setup makes the rescue data directory itself\n"},
      {"a password file that cannot be read",
       host,
       {"--passwords", (work_ / "no-such-file").string()},
       "holva-setup: cannot read the password file " + (work_ / "no-such-file").string() + "\n"},
  };
  for (const Case& c : cases) {
    drill::WriteBytes(fbbConf, c.fbbConf);
    const drill::ProcessResult refused = SetUpStation(c.words);
    EXPECT_EQ(refused.status, 1) << c.name;
    EXPECT_EQ(refused.errors, c.errors) << c.name;
    EXPECT_FALSE(fs::exists(work_ / "holva/HOLVA.SYS")) << c.name;
  }
  const std::string nowhere = (work_ / "nowhere/fbb.conf").string();
  const drill::ProcessResult unread =
      Tool("holva-setup", {"--fbb-conf", nowhere, "--station", (work_ / "holva").string(),
                           "--holva", kTools + "/holva"});
  EXPECT_EQ(unread.status, 1);
  EXPECT_EQ(unread.errors, "holva-setup: cannot read the host's configuration " + nowhere + "\n");
  drill::WriteBytes(fbbConf, without("sysop = OH2SYS\n"));
  ASSERT_EQ(SetUpStation({"--sysop", "OH2OPR"}).status, 0);
  EXPECT_NE(drill::ReadBytes(work_ / "holva/HOLVA.SYS").find("\r\nOH2OPR\r\n"), std::string::npos);
}

// The sysop's report of a set-up: every file made, linked and edited, and
// what is left to do, line by line. An original kept by an earlier
// set-up stays as it is; a station named with its trailing '/' is the same
// station.
TEST_F(SetupTest, TheReportSaysWhatWasMadeAndEditedAndWhatIsLeftToDo) {
  drill::WriteBytes(work_ / "conf/reject.sys.orig", "kept before\n");
  const drill::ProcessResult made =
      Tool("holva-setup", {"--fbb-conf", (work_ / "conf/fbb.conf").string(), "--station",
                           (work_ / "holva").string() + "/", "--neighbour", "OH3RBB=127.0.0.1:6302",
                           "--neighbour", "OH5RC", "--holva", kTools + "/holva", "--edit-host"});
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_EQ(made.errors, "");
  const std::string w = work_.string();
  EXPECT_EQ(made.output,
            StationMadeLines() + "holva-setup: emptied " + w +
                "/conf/reject.sys (the old one is reject.sys.orig)\n"
                "holva-setup: to do: " +
                w +
                "/conf/port.sys has no telnet port, which forwarding to the neighbours over telnet "
                "needs: holva-setup --telnet-port PORT sets one up\n"
                "holva-setup: added the forward block of OH3RBB to " +
                w +
                "/conf/forward.sys\n"
                "holva-setup: added the forward block of OH5RC to " +
                w +
                "/conf/forward.sys\n"
                "holva-setup: listed the neighbours as partners in " +
                w +
                "/conf/bbs.sys\n"
                "holva-setup: start the host on FBBCONF=" +
                w +
                "/holva/host/INIT.SRV: with the fbb-holva service, put that line in "
                "/etc/default/fbb-holva and run systemctl enable --now fbb-holva\n"
                "holva-setup: the service runs the host as the user fbb-holva: give it the station "
                "and the host's data with chown -R fbb-holva: " +
                w + "/holva/ " + w +
                "/data/\n"
                "holva-setup: register every operator with the host before the first rescue, over "
                "radio at the first connect; over telnet, add a line \"ADDRESS +\" (127.0.0.1 + "
                "for this machine) for the operators' address at the end of " +
                w +
                "/conf/passwd.sys, after its callsign lines: its first line that is not a comment "
                "stays the password of every callsign without a line of its own; the same users "
                "are known in both modes\n"
                "holva-setup: the host's configuration for both modes has askinfo = NO: a "
                "neighbour's host that calls for the first time is not asked for a name, and a new "
                "operator is registered at the first login without a question\n"
                "holva-setup: the host forwards on each port's forward period (M/P-Fwd in "
                "port.sys, 00/01 every minute): one hop between stations takes up to one period, a "
                "message and its answer up to two\n"
                "holva-setup: give command A once at the station, and once at every neighbour, so "
                "that every pair of stations holds both challenges\n"
                "holva-setup: check the station with: holva-check " +
                w + "/holva/\n");
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/reject.sys.orig"), "kept before\n");
  EXPECT_EQ(drill::ReadBytes(work_ / "conf/reject.sys"), "");
  const std::string config = drill::ReadBytes(work_ / "holva/HOLVA.SYS");
  EXPECT_EQ(config.substr(config.find("\r\nOH3RBB")),
            "\r\nOH3RBB" + std::string(16, ' ') + "\r\nOH5RC" + std::string(17, ' ') + "\r\n");
}

// A host file that cannot be replaced, or whose original cannot be kept,
// is named and stays as it was; the station is made all the same, but the
// run does not end as a success: the host is not ready.
TEST_F(SetupTest, AHostFileThatCannotBeWrittenIsNamed) {
  for (const char* blocked : {"reject.sys.new", "reject.sys.orig.new"}) {
    fs::remove_all(work_ / "holva");
    fs::remove(work_ / "conf/reject.sys.orig");
    // A directory where the new file is written first.
    fs::create_directories(work_ / "conf" / blocked);
    const drill::ProcessResult made = SetUpStation({"--edit-host"});
    EXPECT_EQ(made.status, 2) << made.errors;
    const std::string unwritten = (work_ / "conf" / blocked).replace_extension("").string();
    EXPECT_NE(
        made.output.find("\nholva-setup: cannot write " + unwritten + "\nholva-setup: to do: "),
        std::string::npos)
        << made.output;
    EXPECT_EQ(made.output.find("emptied"), std::string::npos) << made.output;
    EXPECT_EQ(drill::ReadBytes(work_ / "conf/reject.sys"), "R B * * * * *\n");
    EXPECT_TRUE(fs::exists(work_ / "holva/HOLVA.SYS"));
    fs::remove_all(work_ / "conf" / blocked);
  }
}

// Without --edit-host the report says what the host's files still need,
// and a partner list without a free line is named.
TEST_F(SetupTest, TheReportWithoutEditingTheHostSaysWhatItsFilesNeed) {
  drill::WriteBytes(work_ / "conf/bbs.sys", "# BBS forward partner list\n01 AMSAT \n02 \n");
  const drill::ProcessResult made = SetUpStation();
  ASSERT_EQ(made.status, 0) << made.errors;
  const std::string w = work_.string();
  // What follows is what every set-up says (above).
  EXPECT_EQ(made.output.substr(0, made.output.find("holva-setup: start the host on ")),
            StationMadeLines() + "holva-setup: to do: empty " + w +
                "/conf/reject.sys (the host's default rules hold local messages back); holva-setup "
                "--edit-host does it and keeps the old one as reject.sys.orig\n"
                "holva-setup: to do: " +
                w +
                "/conf/port.sys has no telnet port, which forwarding to the neighbours over telnet "
                "needs: holva-setup --telnet-port PORT sets one up\n"
                "holva-setup: to do: " +
                w +
                "/conf/bbs.sys has no free line for the partner OH5RC\n"
                "holva-setup: to do: add to " +
                w +
                "/conf/forward.sys the forward blocks of the neighbours (holva-setup --edit-host "
                "does it):\n"
                "    A OH3RBB\n"
                "      P A\n"
                "      C C OH3RBB 127.0.0.1 6302\n"
                "      V OH2RAA$W\n"
                "      B OH3RBB\n"
                "    -----\n"
                "    A OH5RC\n"
                "      P A\n"
                "      C C OH5RC\n"
                "      B OH5RC\n"
                "    -----\n"
                "holva-setup: to do: list the neighbours as partners in " +
                w + "/conf/bbs.sys (holva-setup --edit-host does it)\n");
}

TEST_F(SetupTest, AHostThatNeverStartedIsToldToStartOnce) {
  fs::remove(work_ / "data/inf.sys");
  const drill::ProcessResult setup = SetUpStation();
  EXPECT_EQ(setup.status, 1);
  EXPECT_NE(setup.errors.find("inf.sys is missing: start the host once first"), std::string::npos)
      << setup.errors;
  EXPECT_FALSE(fs::exists(work_ / "holva/HOLVA.SYS"));
}

// A rescue data directory whose path the host cannot take would leave the
// station without a host at its first alarm: holva-setup refuses it, and
// the longest one the host takes is made.
TEST_F(SetupTest, ARescueDataDirectoryTooLongForTheHostIsRefused) {
  const std::string root = work_.string() + "/";
  const std::string tooLong = root + std::string(80 - root.size(), 'r');
  const drill::ProcessResult refused = SetUpStation({"--rescue-data", tooLong});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.errors.find("the host's data path " + tooLong +
                                " would be 80 characters, "
                                "and the host takes 79 at most"),
            std::string::npos)
      << refused.errors;
  EXPECT_FALSE(fs::exists(work_ / "holva/HOLVA.SYS"));
  const drill::ProcessResult made = SetUpStation({"--rescue-data", tooLong.substr(0, 79)});
  EXPECT_EQ(made.status, 0) << made.errors;
  // The rescue data directory lies outside the station: the to-do gives it
  // to the service's user as well.
  const std::size_t chown = made.output.find("chown -R fbb-holva: ");
  ASSERT_NE(chown, std::string::npos) << made.output;
  const std::string owned = made.output.substr(chown, made.output.find('\n', chown) - chown);
  EXPECT_NE(owned.find(" " + tooLong.substr(0, 79) + "/"), std::string::npos) << owned;
}

// A file's permission bits and owner.
struct Mode {
  unsigned bits;
  unsigned uid, gid;
  bool operator==(const Mode&) const = default;
};
Mode ModeOf(const fs::path& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return {0, 0, 0};
  return {static_cast<unsigned>(info.st_mode & 07777), info.st_uid, info.st_gid};
}
std::ostream& operator<<(std::ostream& out, const Mode& mode) {
  return out << std::oct << mode.bits << std::dec << " " << mode.uid << ":" << mode.gid;
}

// Each host file that --edit-host changes is kept as NAME.orig with the
// owner and the mode the host's user reads it by: moved back, it is the
// host's file again. Root gives the files to another owner as well.
TEST_F(SetupTest, TheKeptOriginalsHaveTheOriginalsOwnerAndMode) {
  const std::pair<const char*, unsigned> files[] = {
      {"reject.sys", 0640}, {"forward.sys", 0644}, {"bbs.sys", 0604}};
  std::map<std::string, std::string> bytes;
  for (const auto& [name, bits] : files) {
    const fs::path path = work_ / "conf" / name;
    chmod(path.c_str(), bits);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(path.c_str(), 1234, 1235), 0);
    }
    bytes[name] = drill::ReadBytes(path);
  }
  const drill::ProcessResult setup = SetUpStation({"--edit-host"});
  ASSERT_EQ(setup.status, 0) << setup.errors;
  for (const auto& [name, bits] : files) {
    const fs::path path = work_ / "conf" / name;
    const Mode original = geteuid() == 0 ? Mode{bits, 1234, 1235} : Mode{bits, getuid(), getgid()};
    EXPECT_EQ(ModeOf(path.string() + ".orig"), original) << name;
    EXPECT_EQ(ModeOf(path), original) << name;
    EXPECT_EQ(drill::ReadBytes(path.string() + ".orig"), bytes[name]) << name;
    EXPECT_NE(drill::ReadBytes(path), bytes[name]) << name << " was edited";
    EXPECT_FALSE(fs::exists(path.string() + ".orig.new")) << name;
  }
}

// Debian's fbb 7.0.11 installs its data tree in var/lib/ax25/fbb while its
// fbb.conf names var/ax25/fbb; a later release installs it where the
// configuration looks. The link is advised, or made, only where it is
// needed, and the data files' own findings wait until it stands.
TEST_F(SetupTest, TheDataTreeIsLinkedWhereTheConfigurationLooksOnlyWhereItIsNeeded) {
  const fs::path configured = work_ / "var/ax25/fbb";
  const fs::path package = work_ / "var/lib/ax25/fbb";
  const std::string mend = "mkdir -p " + (work_ / "var/ax25").string() + " && ln -s " +
                           package.string() + " " + configured.string();
  struct Case {
    const char* layout;
    std::vector<fs::path> trees;  // where the host's data files are
    bool editHost;
    int status;
    std::string errors;  // exactly; for a status 0, a line the output has
  };
  const Case cases[] = {
      {"Debian 12",
       {package},
       false,
       1,
       "holva-setup: the host's data directory " + configured.string() + " (data = in " +
           (work_ / "conf/fbb.conf").string() +
           ") does not exist, and the host's start script fbb looks for it there too; the host "
           "package keeps its data tree in " +
           package.string() + ": link it with " + mend +
           " (holva-setup --edit-host does it), then run fbb once at the console\n"},
      {"Debian 12, --edit-host",
       {package},
       true,
       0,
       "holva-setup: linked " + configured.string() + " to " + package.string() +
           ", the host package's data tree, where its configuration and its start script fbb "
           "look for it\n"},
      {"the tree where the configuration looks", {configured}, true, 0, ""},
      {"both trees", {configured, package}, true, 0, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(work_ / "var");
    fs::remove_all(work_ / "holva");
    for (const fs::path& tree : c.trees) {
      fs::create_directories(tree.parent_path());
      fs::copy(kSample / "data/normal", tree, fs::copy_options::recursive);
    }
    WriteHostConfig(configured);
    const drill::ProcessResult setup = SetUpStation(
        c.editHost ? std::vector<std::string>{"--edit-host"} : std::vector<std::string>{});
    EXPECT_EQ(setup.status, c.status) << c.layout << setup.errors;
    if (c.status != 0) {
      EXPECT_EQ(setup.errors, c.errors) << c.layout;
      EXPECT_FALSE(fs::exists(work_ / "holva/HOLVA.SYS")) << c.layout;
      EXPECT_FALSE(fs::exists(work_ / "var/ax25")) << c.layout;
      continue;
    }
    EXPECT_NE(setup.output.find(c.errors), std::string::npos) << c.layout << setup.output;
    EXPECT_EQ(setup.output.find("ln -s"), std::string::npos) << c.layout << setup.output;
    EXPECT_EQ(fs::is_symlink(configured), c.trees.front() == package) << c.layout;
    if (fs::is_symlink(configured)) {
      EXPECT_EQ(fs::read_symlink(configured), package);
    }
  }
  // The link serves the host's own start script: the undo leaves it, and says so.
  fs::remove_all(work_ / "var");
  fs::remove_all(work_ / "holva");
  fs::create_directories(package.parent_path());
  fs::copy(kSample / "data/normal", package, fs::copy_options::recursive);
  WriteHostConfig(configured.string() + "/");
  ASSERT_EQ(SetUpStation({"--edit-host"}).status, 0);
  const drill::ProcessResult undo =
      Tool("holva-setup", {"--undo", "--fbb-conf", (work_ / "conf/fbb.conf").string(), "--station",
                           (work_ / "holva").string()});
  EXPECT_EQ(undo.status, 0) << undo.errors;
  EXPECT_NE(undo.output.find("holva-setup: left the link " + configured.string() + " to " +
                             package.string() +
                             ": the host's own start script fbb looks for its data tree there\n"),
            std::string::npos)
      << undo.output;
  EXPECT_EQ(fs::read_symlink(configured), package);
}

// holva-check finds the data tree as holva-setup does: where fbb 7.0.11's
// tree stands in var/lib/ax25/fbb and the link to it is gone, its one
// finding is the line that mends it (with the mkdir only where var/ax25 is
// missing too); a tree where the configuration looks, or the link, gives
// no finding of the data directory.
TEST_F(SetupTest, TheCheckGivesTheDataTreesOneMendOnlyWhereItIsNeeded) {
  const fs::path configured = work_ / "var/ax25/fbb";
  const fs::path package = work_ / "var/lib/ax25/fbb";
  const std::string initSrv = "host/INIT.SRV";
  const std::string link = "ln -s " + package.string() + " " + configured.string();
  const std::string missing = initSrv + ": error: its data directory " + configured.string() +
                              "/ does not exist; the host package keeps its data tree in " +
                              package.string() + ": link it with ";
  struct Case {
    const char* layout;
    fs::path tree;                     // where the host's data files are
    std::function<void()> afterSetUp;  // what becomes of the link
    std::string finding;               // holva-check's line before its notes; empty: none
  };
  const Case cases[] = {
      {"fbb 7.0.11, linked", package, [] {}, ""},
      {"fbb 7.0.11, the link removed", package, [&] { fs::remove(configured); },
       missing + link + ", then run fbb once at the console"},
      {"fbb 7.0.11, var/ax25 removed", package, [&] { fs::remove_all(work_ / "var/ax25"); },
       missing + "mkdir -p " + (work_ / "var/ax25").string() + " && " + link +
           ", then run fbb once at the console"},
      {"fbb 7.0.13", configured, [] {}, ""},
  };
  for (const Case& c : cases) {
    fs::remove_all(work_ / "var");
    fs::remove_all(work_ / "holva");
    fs::create_directories(c.tree.parent_path());
    fs::copy(kSample / "data/normal", c.tree, fs::copy_options::recursive);
    WriteHostConfig(configured);
    ASSERT_EQ(SetUpStation({"--edit-host"}).status, 0) << c.layout;
    c.afterSetUp();
    const drill::ProcessResult check = Tool("holva-check", {(work_ / "holva").string()});
    std::vector<std::string> lines = drill::SplitLines(check.output);
    const auto checkedAs = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.starts_with("checked as ");
    });
    ASSERT_NE(checkedAs, lines.end()) << check.output;
    std::vector<std::string> expected;
    if (!c.finding.empty()) expected.push_back(c.finding);
    for (const char* neighbour : {"27", "28"}) {
      expected.push_back(std::string("HOLVA.SYS:") + neighbour +
                         ": note: no challenges exchanged with this neighbour yet: give command A "
                         "here and at the neighbour");
    }
    EXPECT_EQ(std::vector<std::string>(checkedAs + 1, lines.end()), expected) << c.layout << "\n"
                                                                              << check.output;
    EXPECT_EQ(check.status, c.finding.empty() ? 0 : 2) << c.layout;
  }
}

// A host tree laid out as the host package lays it out: the configuration
// directory in etc/ax25/fbb, the daemon in usr/sbin/xfbbd; what is missing
// of it is named with the README's section that installs it, before
// anything that would only follow from it.
TEST_F(SetupTest, AMissingHostIsNamedWithTheSectionThatInstallsIt) {
  const fs::path conf = work_ / "etc/ax25/fbb";
  const fs::path daemon = work_ / "usr/sbin/xfbbd";
  const std::string fbbConf = (conf / "fbb.conf").string();
  const std::vector<std::string> words = {
      "--fbb-conf", fbbConf, "--station", (work_ / "holva").string(), "--holva", kTools + "/holva"};
  const drill::ProcessResult none = Tool("holva-setup", words);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.errors, "holva-setup: no host BBS is installed: " + daemon.string() +
                             " is missing; install the host package fbb as the README's section "
                             "\"Install\" says, run fbb once at the console, then run holva-setup "
                             "again\n");
  drill::WriteBytes(daemon, "#!/bin/sh\n");
  const drill::ProcessResult unconfigured = Tool("holva-setup", words);
  EXPECT_EQ(unconfigured.status, 1);
  EXPECT_EQ(unconfigured.errors, "holva-setup: cannot read the host's configuration " + fbbConf +
                                     ": run fbb once at the console, which writes it, then run "
                                     "holva-setup again\n");
  // The host configured in the package's place: the station is made and
  // checks clean, until the host's daemon is gone.
  fs::create_directories(conf.parent_path());
  fs::rename(work_ / "conf", conf);
  std::string config = drill::ReadBytes(conf / "fbb.conf");
  const std::string oldLine = "\nconfig = " + (work_ / "conf").string() + "\n";
  config.replace(config.find(oldLine), oldLine.size(), "\nconfig = " + conf.string() + "\n");
  drill::WriteBytes(conf / "fbb.conf", config);
  std::vector<std::string> edit = words;
  edit.push_back("--edit-host");
  const drill::ProcessResult made = Tool("holva-setup", edit);
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_EQ(Tool("holva-check", {(work_ / "holva").string()}).status, 0);
  fs::remove(daemon);
  fs::remove_all(work_ / "data");  // what the package's removal leaves does not matter
  const drill::ProcessResult check = Tool("holva-check", {(work_ / "holva").string()});
  EXPECT_EQ(check.status, 2);
  const std::vector<std::string> lines = drill::SplitLines(check.output);
  ASSERT_EQ(lines.size(), 3u) << check.output;
  EXPECT_TRUE(lines[1].starts_with("checked as ")) << check.output;
  EXPECT_EQ(lines[2], "host/INIT.SRV: error: no host BBS is installed: " + daemon.string() +
                          " is missing, and no mode of the station can run; install the host "
                          "package fbb as the README's section \"Install\" says")
      << check.output;
}

// The host makes its missing data files at its start and dies there on a
// path longer than 46 characters with its trailing '/': both tools warn
// from 47 on, and say what keeps the host up.
TEST_F(SetupTest, ADataPathTheHostDiesOnAtAFirstStartIsWarnedOf) {
  const std::string root = work_.string() + "/r";
  if (root.size() > 40) GTEST_SKIP() << "TMPDIR is too long for a data path of 46 characters";
  const std::string at46 = root + std::string(45 - root.size(), 'x');  // 46 with its '/'
  const std::string at47 = at46 + "y";
  struct Case {
    std::string rescue;
    std::string setupLine, checkLine;  // holva-setup's first line, holva-check's first finding
  };
  const std::string made = "holva-setup: made " + (work_ / "holva").string() +
                           " readable and writable by its owner only";
  const Case cases[] = {
      {at46, made, ""},
      {at47,
       "holva-setup: warning: the host's data path " + at47 +
           "/ is 47 characters: a host that has to make its data files there at its start, as "
           "at a first start, dies with \"*** buffer overflow detected ***\" on a path longer "
           "than 46 (it starts on up to 80 with them in place): keep its data files there, or "
           "choose a shorter --station or --rescue-data",
       "host/INIT.RAV: warning: its data path is 47 characters with its trailing /: a host that "
       "has to make its data files there at its start, as at a first start, dies with \"*** "
       "buffer overflow detected ***\" on a path longer than 46 (it starts on up to 80 with them "
       "in place): keep its data files there, or give the data directory a path of at most 46 "
       "characters"},
  };
  for (const Case& c : cases) {
    fs::remove_all(work_ / "holva");
    const drill::ProcessResult setup = SetUpStation({"--rescue-data", c.rescue, "--edit-host"});
    ASSERT_EQ(setup.status, 0) << setup.errors;
    const std::vector<std::string> printed = drill::SplitLines(setup.output);
    ASSERT_FALSE(printed.empty());
    EXPECT_EQ(printed.front(), c.setupLine);
    if (c.rescue == at47) {
      EXPECT_EQ(printed[1], made);
    }
    const drill::ProcessResult check = Tool("holva-check", {(work_ / "holva").string()});
    std::vector<std::string> expected;
    if (!c.checkLine.empty()) expected.push_back(c.checkLine);
    for (const char* neighbour : {"27", "28"}) {
      expected.push_back(std::string("HOLVA.SYS:") + neighbour +
                         ": note: no challenges exchanged with this neighbour yet: give command A "
                         "here and at the neighbour");
    }
    const std::vector<std::string> lines = drill::SplitLines(check.output);
    ASSERT_EQ(lines.size(), expected.size() + 2) << check.output;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()), expected) << check.output;
    EXPECT_EQ(check.status, c.checkLine.empty() ? 0 : 1) << check.output;
  }
}

// A neighbour over telnet is called from a telnet port of this host, which
// the host's own set-up never makes: holva-setup prints its port.sys lines
// (the TCP port in hex), or adds them with --edit-host, and the neighbour's
// forward block goes out on it.
TEST_F(SetupTest, TheTelnetPortIsSetUpInPortSysOrItsLinesPrinted) {
  const std::string portSys = (work_ / "conf/port.sys").string();
  const drill::ProcessResult none = SetUpStation();
  ASSERT_EQ(none.status, 0) << none.errors;
  EXPECT_NE(none.output.find("holva-setup: to do: " + portSys +
                             " has no telnet port, which forwarding to the neighbours over telnet"
                             " needs: holva-setup --telnet-port PORT sets one up\n"),
            std::string::npos)
      << none.output;
  fs::remove_all(work_ / "holva");
  const drill::ProcessResult printed = SetUpStation({"--telnet-port", "6300"});
  ASSERT_EQ(printed.status, 0) << printed.errors;
  EXPECT_NE(
      printed.output.find(
          "holva-setup: to do: give " + portSys +
          " a telnet port on TCP port 6300 (189C in hex), port B (holva-setup --edit-host does "
          "it): count it in the first line that is not a comment, add the interface line after "
          "the interface lines and the port line after the port lines:\n"
          "     2   9         189C         0\n"
          "     2   4    2   0      250   2     2     10     00/01   TUY   Telnet\n"),
      std::string::npos)
      << printed.output;
  EXPECT_NE(printed.output.find("\n    A OH3RBB\n      P B\n"), std::string::npos)
      << printed.output;
  EXPECT_EQ(drill::ReadBytes(portSys), kRadioPortSys);
  fs::remove_all(work_ / "holva");
  const drill::ProcessResult edited = SetUpStation({"--telnet-port", "6300", "--edit-host"});
  ASSERT_EQ(edited.status, 0) << edited.errors;
  EXPECT_EQ(drill::ReadBytes(portSys),
            "# FBB7.0.11\n#\n#Ports TNCs\n 2     2\n#\n#Com Interface Adress (Hex) Baud\n"
            " 1   9         0            9600\n"
            " 2   9         189C         0\n#\n"
            "#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode  Freq\n"
            " 0   0    0   0      0     0     0     0      00/01   ----  File-fwd.\n"
            " 1   4    1   vhf    250   2     1     10     00/15   XUWYL 145\n"
            " 2   4    2   0      250   2     2     10     00/01   TUY   Telnet\n"
            "#\n# End of file.\n#\n");
  EXPECT_NE(drill::ReadBytes(work_ / "conf/forward.sys")
                .find("A OH3RBB\n  P B\n  C C OH3RBB 127.0.0.1 6302\n  V OH2RAA$W\n"
                      "  B OH3RBB\n-----\nA OH5RC\n  P A\n"),
            std::string::npos);
  const drill::ProcessResult check = Tool("holva-check", {(work_ / "holva").string()});
  EXPECT_EQ(check.status, 0) << check.output;
  for (const char* port : {"0", "65536", "63x0"}) {
    fs::remove_all(work_ / "holva");
    EXPECT_NE(SetUpStation({"--telnet-port", port}).status, 0) << port;
    EXPECT_FALSE(fs::exists(work_ / "holva/HOLVA.SYS")) << port;
  }
}

// holva-setup --undo gives the host back what --edit-host took: each file
// its bytes from NAME.orig (what a sysop added since is kept as
// NAME.holva), with the owner and mode it has, even from a copy an older
// holva-setup kept private; the links into the station go; the station
// itself, with the network's password file, stays and is named.
TEST_F(SetupTest, UndoGivesTheHostItsFilesBackAndSaysWhatItLeft) {
  const std::string conf = (work_ / "conf").string() + "/";
  const std::string station = (work_ / "holva").string();
  drill::WriteBytes(conf + "passwd.sys", "# all others\npassword\nF6ZZZ 63 1023 PW\n127.0.0.1 +\n");
  const char* const edited[] = {"reject.sys", "forward.sys", "bbs.sys", "port.sys"};
  std::map<std::string, std::string> before;
  for (const char* name : edited) {
    chmod((conf + name).c_str(), 0644);
    before[name] = drill::ReadBytes(conf + name);
  }
  const drill::ProcessResult setup = SetUpStation({"--edit-host", "--telnet-port", "6300"});
  ASSERT_EQ(setup.status, 0) << setup.errors;
  const std::string forwardEdited = drill::ReadBytes(conf + "forward.sys") + "# the sysop's\n";
  drill::WriteBytes(conf + "forward.sys", forwardEdited);
  chmod((conf + "forward.sys").c_str(), 0644);
  chmod((conf + "bbs.sys.orig").c_str(), 0600);  // as an older holva-setup kept it
  const std::vector<std::string> undoWords = {"--undo", "--fbb-conf", conf + "fbb.conf",
                                              "--station", station};
  const drill::ProcessResult undo = Tool("holva-setup", undoWords);
  ASSERT_EQ(undo.status, 0) << undo.errors;
  const std::string r = station + "/rescue-data/";
  EXPECT_EQ(
      undo.output,
      "holva-setup: gave " + conf + "reject.sys back its bytes from reject.sys.orig\n" +
          "holva-setup: gave " + conf +
          "forward.sys back its bytes from forward.sys.orig (what it held is kept as "
          "forward.sys.holva)\n" +
          "holva-setup: gave " + conf +
          "bbs.sys back its bytes from bbs.sys.orig (what it held is kept as bbs.sys.holva)\n" +
          "holva-setup: gave " + conf +
          "port.sys back its bytes from port.sys.orig (what it held is kept as "
          "port.sys.holva)\n" +
          "holva-setup: removed the link " + station + "/holva\n" +
          "holva-setup: removed the link " + station + "/other\n" +
          "holva-setup: removed the link " + r + "inf.sys\n" + "holva-setup: removed the link " +
          r + "wfbid.sys\n" + "holva-setup: left " + conf +
          "passwd.sys:4 \"127.0.0.1 +\": holva-setup never writes such a line; remove it "
          "if it was added only for HOLVA's operators\n" +
          "holva-setup: left the station directory " + station +
          " with HOLVA's settings, the network's password file SALA.SAN, the event log and "
          "the rescue data: keep SALA.SAN if the network goes on, then rm -r " +
          station + "\n" +
          "holva-setup: the host runs on its own configuration again once the fbb-holva "
          "service no longer starts it: systemctl disable --now fbb-holva\n");
  for (const char* name : edited) {
    EXPECT_EQ(drill::ReadBytes(conf + name), before[name]) << name;
    EXPECT_EQ(ModeOf(conf + name).bits, 0644u) << name;
    EXPECT_FALSE(fs::exists(conf + name + ".orig")) << name;
  }
  EXPECT_EQ(drill::ReadBytes(conf + "forward.sys.holva"), forwardEdited);
  EXPECT_FALSE(fs::exists(conf + "reject.sys.holva")) << "an emptied file holds nothing to keep";
  for (const char* link : {"holva", "other", "rescue-data/inf.sys", "rescue-data/wfbid.sys"}) {
    EXPECT_FALSE(fs::is_symlink(station + "/" + link)) << link;
  }
  for (const char* kept : {"HOLVA.SYS", "SALA.SAN", "host/INIT.SRV"}) {
    EXPECT_TRUE(fs::exists(station + "/" + kept)) << kept;
  }
  EXPECT_TRUE(fs::exists(work_ / "pg/other")) << "the link's target stays";
  // A second undo finds nothing to give back and changes nothing.
  const drill::ProcessResult again = Tool("holva-setup", undoWords);
  EXPECT_EQ(again.status, 0) << again.errors;
  EXPECT_NE(again.output.find("holva-setup: left " + conf +
                              "forward.sys as it is: there is no forward.sys.orig\n"),
            std::string::npos)
      << again.output;
  EXPECT_EQ(drill::ReadBytes(conf + "forward.sys"), before["forward.sys"]);
  // It takes the two paths only.
  EXPECT_EQ(Tool("holva-setup",
                 {"--undo", "--fbb-conf", conf + "fbb.conf", "--station", station, "--edit-host"})
                .status,
            64);
  // What an earlier undo kept is never written over: the undo stops there.
  fs::remove_all(station);
  ASSERT_EQ(SetUpStation({"--edit-host"}).status, 0);
  const std::string editedAgain = drill::ReadBytes(conf + "forward.sys");
  const drill::ProcessResult held = Tool("holva-setup", undoWords);
  EXPECT_EQ(held.status, 1);
  EXPECT_NE(held.errors.find("holva-setup: " + conf +
                             "forward.sys.holva exists: move it away, and holva-setup keeps "
                             "forward.sys there before it gives it back\n"),
            std::string::npos)
      << held.errors;
  EXPECT_EQ(drill::ReadBytes(conf + "forward.sys"), editedAgain);
  EXPECT_EQ(drill::ReadBytes(conf + "forward.sys.holva"), forwardEdited);
  EXPECT_TRUE(fs::exists(conf + "forward.sys.orig"));
}

TEST_F(StationToolsTest, TheLogIsShownInTheTerminalsCharacterSetFromADateOn) {
  drill::WriteBytes(work_ / "HOLVA.LOG",
                    "05.03.1995 09:07         OH2OP k\x84ynnisti HOLVA:in.\r\n"
                    "06.03.1995 10:00  Huom!  V\x8E\x8ER\x8E\r\n");
  const std::vector<std::pair<std::string, std::string>> utf8 = {{"LC_ALL", "C.UTF-8"}};
  if (kWindowsPrograms) {
    // Without a UTF-8 console the lines go out as the log holds them, in
    // code page 437, which a Windows console in 437 or 850 shows as they are.
    EXPECT_EQ(Tool("holva-log", {"--since", "1995-03-06"}).output,
              "06.03.1995 10:00  Huom!  V\x8E\x8ER\x8E\r\n");
    EXPECT_EQ(Tool("holva-log", {"--since", "yesterday"}).status, 64);
    return;
  }
  EXPECT_EQ(Tool("holva-log", {}, utf8).output,
            "05.03.1995 09:07         OH2OP käynnisti HOLVA:in.\n06.03.1995 10:00  Huom!  VÄÄRÄ\n");
  EXPECT_EQ(Tool("holva-log", {"--since", "1995-03-06"}, utf8).output,
            "06.03.1995 10:00  Huom!  VÄÄRÄ\n");
  EXPECT_EQ(Tool("holva-log", {"--since", "yesterday"}, utf8).status, 64);
}

// holva-check's Finnish is shown as holva-log shows the log: in the
// terminal's character set, so a C locale's terminal gets "?" for what
// ASCII lacks and no UTF-8 it would show as two wrong characters. The line
// that root cannot check a station whose directory the host's user cannot
// enter is shown so too.
TEST_F(StationToolsTest, FinnishFindingsAreInTheTerminalsCharacterSet) {
  HOLVA_LINUX_ONLY("the character set of a POSIX locale");
  using Environment = std::vector<std::pair<std::string, std::string>>;
  const Environment ascii = {{"LC_ALL", "C"}, {"LANG", "C"}};
  const Environment utf8 = {{"LC_ALL", "C.UTF-8"}};
  const passwd* self = getpwuid(geteuid());
  ASSERT_NE(self, nullptr);
  const std::string station = CopyOfTheSample().string();
  const std::string summary =
      "OH2RAA: normaalitila (HAM), koodi-indeksi 1, haasteet vaihdettu molempiin suuntiin 2/2 "
      "naapurin kanssa\n";
  const std::string owner = std::string(self->pw_name) + " (aseman omistaja)\n";
  EXPECT_EQ(Tool("holva-check", {"--finnish", station}, ascii).output,
            summary + "tarkistettu k?ytt?j?n? " + owner + "kunnossa\n");
  EXPECT_EQ(Tool("holva-check", {"--finnish", station}, utf8).output,
            summary + "tarkistettu käyttäjänä " + owner + "kunnossa\n");
  if (geteuid() != 0) return;  // only root can give a station to another user
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr) << "no user nobody to give the station to";
  for (const auto& entry : fs::recursive_directory_iterator(station)) {
    ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  ASSERT_EQ(lchown(station.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  fs::permissions(work_, fs::perms::owner_all);  // nobody cannot pass into it
  const drill::ProcessResult shut = Tool("holva-check", {"--finnish", station}, ascii);
  EXPECT_EQ(shut.output, "tarkistettu k?ytt?j?n? nobody (aseman omistaja)\n" + station +
                             ": virhe: nobody ei p??se hakemistoon: BBS ei voi k?ynnist?? "
                             "HOLVAa siell?\n");
  EXPECT_EQ(shut.status, 2);
  EXPECT_EQ(Tool("holva-check", {"--finnish", station}, utf8).output,
            "tarkistettu käyttäjänä nobody (aseman omistaja)\n" + station +
                ": virhe: nobody ei pääse hakemistoon: BBS ei voi käynnistää HOLVAa siellä\n");
  EXPECT_EQ(Tool("holva-check", {station}, ascii).output,
            "checked as the user nobody (the station's owner)\n" + station +
                ": error: nobody cannot enter it: the host cannot start HOLVA there\n");
}

// The drill rehearses a real station among simulated neighbours and leaves
// its directory as it was.
TEST_F(StationToolsTest, TheDrillRehearsesARealStationWithoutTouchingIt) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  const fs::path station = CopyOfTheSample();
  const std::string before =
      drill::ReadBytes(station / "HOLVA.SYS") + drill::ReadBytes(station / "SALA.SAN");
  const drill::ProcessResult drill =
      Tool("holva-drill", {"--quiet", "--station", station.string()});
  EXPECT_EQ(drill.status, 0) << drill.output;
  EXPECT_NE(drill.output.find("3 stations"), std::string::npos) << drill.output;
  EXPECT_NE(drill.output.find("drill passed"), std::string::npos);
  EXPECT_EQ(drill::ReadBytes(station / "HOLVA.SYS") + drill::ReadBytes(station / "SALA.SAN"),
            before);
  EXPECT_FALSE(fs::exists(station / "HOLVA.LOG"));
}

// A network too large for the machine is refused before anything is made,
// and neither a usage error nor a SIGTERM leaves a work directory behind.
TEST_F(StationToolsTest, TheDrillRefusesWhatDoesNotFitAndLeavesNothingBehind) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  const fs::path temporary = work_ / "tmp";
  fs::create_directories(temporary);
  const std::vector<std::pair<std::string, std::string>> env = {{"TMPDIR", temporary.string()}};
  const drill::ProcessResult huge = Tool("holva-drill", {"--quiet", "grid:100000x100000"}, env);
  EXPECT_EQ(huge.status, 2);
  EXPECT_NE(huge.errors.find("holva-drill: a network of 10000000000 stations needs about "),
            std::string::npos)
      << huge.errors;
  EXPECT_NE(huge.errors.find(" of memory available"), std::string::npos) << huge.errors;
  const drill::ProcessResult unknown = Tool("holva-drill", {"--quiet", "no-such-network"}, env);
  EXPECT_EQ(unknown.status, 2);
  const drill::ProcessResult exercise =
      Tool("holva-drill", {"--quiet", "sample", "no-such-exercise"}, env);
  EXPECT_EQ(exercise.status, 2) << exercise.output << exercise.errors;
  EXPECT_TRUE(fs::is_empty(temporary)) << "a usage error left a work directory";

  const drill::ProcessResult stopped =
      drill::RunProcess("/bin/sh",
                        {"-c",
                         "\"$0\" --quiet mesh:400:3 readiness & drill=$!; "
                         "while [ -z \"$(ls \"$TMPDIR\")\" ]; do sleep 0.05; done; sleep 0.5; "
                         "kill -TERM $drill; wait $drill; echo \"status $?\"",
                         kTools + "/holva-drill"},
                        work_.string(), env);
  EXPECT_NE(stopped.output.find("status 143"), std::string::npos)
      << stopped.output << stopped.errors;
  EXPECT_TRUE(fs::is_empty(temporary)) << "SIGTERM left the work directory behind";
}

TEST_F(StationToolsTest, HelpAndVersionAnswerOnStandardOutput) {
  const drill::ProcessResult version = Tool("holva", {"--version"});
  EXPECT_EQ(version.output, "holva " + std::string(kHolvaVersion) + "\n");
  EXPECT_EQ(version.status, 0);
  for (const std::string tool :
       {"holva", "holva-check", "holva-keygen", "holva-setup", "holva-log", "holva-drill"}) {
    if (kWindowsPrograms && (tool == "holva-setup" || tool == "holva-drill")) continue;
    const drill::ProcessResult help = Tool(tool, {"--help"});
    EXPECT_EQ(help.status, 0) << tool;
    EXPECT_EQ(help.output.rfind("usage: ", 0), 0u) << tool << ": " << help.output;
  }
  EXPECT_EQ(Tool("holva", {"--bogus"}).status, 64);
}

}  // namespace
}  // namespace holva::testing
