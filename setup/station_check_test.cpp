#include "setup/station_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/terminal_text.h"
#include "host_station.h"
#include "platform/sim_control.h"
#include "setup/password_file.h"
#include "setup/station_summary.h"

namespace holva::setup {
namespace {

namespace fs = std::filesystem;

const std::string kFirst = testing::kNeighbourAaa;
const std::string kSecond = "OH2BB  6 7 8 9 10     21 22 23 24 25";

// Counts up from `first` and starts again after 26 letters, so the result holds letters only as
// long as `first` is 'a' or 'A'. Letters(77, 'a') runs through the alphabet twice and ends in 'y';
// a length of 78 ends in 'z'.
std::string Letters(int length, char first) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(first + i % 26);
  return text;
}

std::vector<std::string> PasswordLines() {
  std::vector<std::string> lines = {Letters(77, 'a'), Letters(77, 'A'), Letters(77, 'a')};
  for (int i = 0; i < 5; ++i) lines.push_back(Letters(78, 'A'));
  lines.push_back("1");
  return lines;
}

// SetUp lays the files again for each test, so a trap may spoil or remove any of them without
// putting it back. The helpers that lay files are public because the traps are free functions that
// get the fixture by reference.
class StationCheckTest : public testing::HostStationTest {
 public:
  // For the traps, which lay their files through the fixture.
  using HostStationTest::RescueModeFiles;
  using StationTest::MakeReadableByOthers;
  using StationTest::ReadFile;
  using StationTest::WriteConfig;
  using StationTest::WriteFile;

 protected:
  // The order counts: both data directories and the files in normal/ must stand before the links
  // in rescue/ are made. A hard link needs an existing file to link to, and both kinds need the
  // directory they go into.
  void SetUp() override {
    HostStationTest::SetUp();
    WriteConfig({kFirst, kSecond});
    NormalModeFiles();
    HostData("normal/");
    HostData("rescue/");
    // These two must be one file under both directories: a users file or BID database of rescue/'s
    // own is a warning, and the sound station may have none.
    for (const char* shared : {"inf.sys", "wfbid.sys"}) {
#ifdef _WIN32
      // What a Windows station has.
      fs::create_hard_link(std::string("normal/") + shared, std::string("rescue/") + shared);
#else
      // A relative target is resolved from the directory of the link, not from the working
      // directory, hence the "../" that leads out of rescue/.
      fs::create_symlink(std::string("../normal/") + shared, std::string("rescue/") + shared);
#endif
    }
    WritePasswords(PasswordLines());
  }
  void TearDown() override { HostStationTest::TearDown(); }

 public:
  // Lays what the host wants to find in one of its data directories. `directory` needs its
  // trailing slash, since the names are simply appended to it.
  void HostData(const std::string& directory) {
    for (const char* name : {"sat/satel.dat", "statis.dat", "tpstat.sys", "etat.sys"}) {
      WriteFile(directory + name, "");
    }
    fs::create_directories(directory + "wp");
    // Only normal/ gets the two shared files. In rescue/ their names must stay free, or making the
    // links in SetUp would fail.
    if (directory == "normal/") WriteFile("normal/inf.sys", "");
    if (directory == "normal/") WriteFile("normal/wfbid.sys", std::string(22, '\0'));
  }
  // Replaces the whole password file. The permissions are narrowed after each write, since a
  // password file that others can read is an error of its own and would spoil the case.
  void WritePasswords(const std::vector<std::string>& lines) {
    WriteFile("SALA.SAN", PasswordFileText(lines, ""));
    MakeOwnerOnly("SALA.SAN");
  }
  // The host's configuration directory conf/, named in INIT.SRV, with a
  // forward.sys of these lines.
  void HostForwardFile(const std::vector<std::string>& lines) {
    // Appends the setting to the INIT.SRV that stands there. With an empty list the directory is
    // named but no forward.sys is written, which is the case of a host whose forward file cannot
    // be read.
    WriteFile("host/INIT.SRV", ReadFile("host/INIT.SRV") + "config = conf\r\n");
    if (!lines.empty()) WriteFile("conf/forward.sys", testing::DosLines(lines));
  }
  // Replaces the first occurrence only. `from` must be in the file: otherwise find gives npos and
  // replace throws std::out_of_range, so a trap that no longer fits the fixture fails loudly.
  // Replacing a setting with "" leaves an empty line, and the line numbers after it stay as they
  // were.
  void ReplaceInFile(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadFile(file);
    text.replace(text.find(from), from.size(), to);
    WriteFile(file, text);
  }

 protected:
  // Runs the whole check in the current directory and gives its findings in English, in the order
  // they were made. `status` is optional and gets the exit status that follows from the same
  // findings.
  std::vector<std::string> Check(int* status = nullptr) {
    const Findings findings = CheckStation();
    if (status) *status = findings.ExitStatus();
    std::vector<std::string> lines;
    // As holva-check shows them on a UTF-8 terminal.
    for (const Finding& finding : findings.all()) {
      lines.push_back(ForTerminal(FormatFinding(finding, false), platform::TerminalCharset::kUtf8));
    }
    return lines;
  }
};

// The ground the trap tables stand on: since the untouched station gives no finding, whatever a
// case reports comes from its trap.
TEST_F(StationCheckTest, AStationInOrderHasNoFindings) {
  int status = -1;
  EXPECT_EQ(Check(&status), std::vector<std::string>{});
  EXPECT_EQ(status, 0);
}

// One fault and the finding it must give. Further findings are allowed in this table; the cases
// that compare the full list are in kWholeFindings.
struct Trap {
  const char* name;
  std::function<void(StationCheckTest&)> lay;
  std::string finding;  // the start of the finding's line
  // The exit status of the whole check: 2 with an error, 1 with warnings at most, 0 with nothing
  // worse than a note.
  int status;
};

using T = StationCheckTest;

// `lay` runs after SetUp, on the sound station. The number after the file name in a finding is a
// line of that file, so adding a line to the fixture's settings would shift the expected text of
// many cases.
const Trap kTraps[] = {
    {"HOLVA.SYS cut to six lines",
     [](T& t) {
       t.WriteFile("HOLVA.SYS", testing::DosLines({"OH2RAV", "MAIL.IN", "SALA.SAN", "OH2SYS",
                                                   "host/", "HOLVA.MOD"}));
     },
     "HOLVA.SYS:6: error: setting 7 (the event log) is empty or missing: the log lines go to the "
     "operator's screen",
     2},
    {"no sysop", [](T& t) { t.ReplaceInFile("HOLVA.SYS", "OH2SYS", ""); },
     "HOLVA.SYS:4: error: setting 4 (the sysop's callsign) is empty or missing", 2},
    {"import directory missing",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "MAIL.IN", "spool/MAIL.IN"); },
     "HOLVA.SYS:2: error: the host's import file: the directory spool/ does not exist", 2},
    {"log directory missing",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "HOLVA.LOG", "log/HOLVA.LOG"); },
     "HOLVA.SYS:7: error: the event log: the directory log/ does not exist", 2},
    {"no trailing separator", [](T& t) { t.ReplaceInFile("HOLVA.SYS", "host/", "host"); },
     "HOLVA.SYS:5: error: the directory of INIT.SRV has no trailing " + QuotedSeparator(), 2},
    {"secret line of 70",
     [](T& t) {
       auto p = PasswordLines();
       p[0].resize(70);
       t.WritePasswords(p);
     },
     "SALA.SAN:1: error: secret line 1 has 70 characters: a challenge that asks for position 71 "
     "or more can never be answered",
     2},
    {"shell character",
     [](T& t) {
       auto p = PasswordLines();
       p[1][10] = '$';
       t.WritePasswords(p);
     },
     "SALA.SAN:2: error: secret line 2 holds '$': the host's shell or a terminal changes it", 2},
    {"blank in the answer source",
     [](T& t) {
       // A blank is no safe character either, but it has a finding of its own wording, apart from
       // the one for '$'.
       auto p = PasswordLines();
       p[2][5] = ' ';
       t.WritePasswords(p);
     },
     "SALA.SAN:3: error: secret line 3 holds a blank: a terminal or a forward may change it", 2},
    {"short code word",
     [](T& t) {
       auto p = PasswordLines();
       p[3].resize(77);
       t.WritePasswords(p);
     },
     "SALA.SAN:4: error: code word 1 has 77 characters, not 78", 2},
    {"code index 0",
     [](T& t) {
       // 0 is the value just below the range of 1 to 5.
       auto p = PasswordLines();
       p[8] = "0";
       t.WritePasswords(p);
     },
     "SALA.SAN:9: error: the code index (line 9) is not 1 to 5", 2},
    {"lines after the index",
     [](T& t) {
       auto p = PasswordLines();
       p.push_back("extra");
       t.WritePasswords(p);
     },
     "SALA.SAN:10: warning: lines after the code index are dropped", 1},
    {"readable by others", [](T& t) { t.MakeReadableByOthers("SALA.SAN"); },
     "SALA.SAN: error: readable by others", 2},
    {"no password file", [](T&) { std::remove("SALA.SAN"); },
     "SALA.SAN: error: the password file is missing", 2},
    {"twin missing", [](T&) { std::remove("host/INIT.RAV"); },
     "host/INIT.RAV: error: missing while the mode file says HAM: the switch to rescue mode "
     "stops",
     2},
    {"set-aside file in normal mode", [](T& t) { t.WriteFile("host/INIT.$$$", "x\r\n"); },
     "host/INIT.$$$: error: present while the mode file says HAM", 2},
    {"no mode file", [](T&) { std::remove("HOLVA.MOD"); },
     "HOLVA.MOD: warning: the mode file is missing", 1},
    {"mode word in lower case", [](T& t) { t.WriteFile("HOLVA.MOD", "ham\r\n"); },
     "HOLVA.MOD:1: error: the mode word is \"ham\", not HAM or RAVA", 2},
    {"no DIRMES.SYS", [](T&) { std::remove("rescue/DIRMES.SYS"); },
     "host/INIT.RAV: error: its data directory rescue/ has no DIRMES.SYS", 2},
    {"short DIRMES.SYS", [](T& t) { t.WriteFile("rescue/DIRMES.SYS", std::string(150, 'r')); },
     "rescue/DIRMES.SYS: error: shorter than 194 bytes", 2},
    {"the host would ask", [](T&) { std::remove("rescue/sat/satel.dat"); },
     "host/INIT.RAV: error: its data directory rescue/ has no sat/satel.dat: the host asks "
     "whether to create it",
     2},
    {"a setting as the fifth line",
     [](T& t) { t.ReplaceInFile("host/INIT.RAV", "rescue/", "data = rescue"); },
     "host/INIT.RAV: error: its fifth line that is not a comment (\"data = rescue\") is a "
     "setting, not a bare path",
     2},
    {"users of their own",
     [](T& t) {
       // The link goes first: a write that opened it would land in normal/inf.sys and leave the
       // two directories sharing one file. Both files are empty here, so the warning comes from
       // their being two files and not from their contents.
       std::remove("rescue/inf.sys");
       t.WriteFile("rescue/inf.sys", "");
     },
     "rescue/inf.sys: warning: the host's users are not those of normal/", 1},
    {"a BID database of its own",
     [](T& t) {
       // Again the link is removed before the write. The new file has the same 22 bytes as the one
       // in normal/, and the warning is still due, since what the host adds to one does not reach
       // the other.
       std::remove("rescue/wfbid.sys");
       t.WriteFile("rescue/wfbid.sys", std::string(22, '\0'));
     },
     "rescue/wfbid.sys: warning: the host's BID database is not that of normal/: a message that "
     "a neighbour's host sends again after a mode switch here is taken in and handed to HOLVA "
     "twice",
     1},
    {"no BID database yet", [](T&) { std::remove("rescue/wfbid.sys"); },
     "rescue/wfbid.sys: warning: the host's BID database is not that of normal/", 1},
    {"no forward block",
     [](T& t) {
       t.HostForwardFile({"< fwd/other.fwd", "A OH2AAA", "  P A", "-----"});
     },
     "HOLVA.SYS:9: warning: the host has no forward block for OH2BB in conf/forward.sys: "
     "HOLVA's messages to it stay in the host's message base",
     1},
    {"no forward.sys", [](T& t) { t.HostForwardFile({}); },
     "conf/forward.sys: warning: cannot be read: the host has no route to any neighbour", 1},
    {"a pending line with control bytes",
     [](T& t) {
       t.ReplaceInFile("HOLVA.SYS", kSecond, kSecond + "\r\n#OH9\x1b[2J 1 2 3 4 5   UUSI ASEMA ! ");
     },
     "HOLVA.SYS:10: warning: the station OH9?[2J waits for the sysop's", 1},
    {"malformed entry", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH9XX abc def"); },
     "HOLVA.SYS:9: error: the received positions (columns 8-21) cannot be read", 2},
    {"long callsign", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2LONGX 1 2 3 4 5"); },
     "HOLVA.SYS:9: error: the callsign OH2LONGX is longer than the six columns", 2},
    {"no blank in column 7",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BBBX1 2 3 4 5      21 22 23 24 25"); },
     "HOLVA.SYS:9: error: the callsign OH2BBBX1 is longer than the six columns", 2},
    {"twice", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, kFirst); },
     "HOLVA.SYS:9: error: OH2AAA is listed twice (first on line 8)", 2},
    {"nothing exchanged yet", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BB"); },
     "HOLVA.SYS:9: note: no challenges exchanged with this neighbour yet", 0},
    {"no received positions",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BB                 21 22 23 24 25"); },
     "HOLVA.SYS:9: warning: no received positions yet", 1},
    {"no sent positions", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BB  6 7 8 9 10"); },
     "HOLVA.SYS:9: warning: no sent positions yet", 1},
    {"after an empty line", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "\r\n" + kSecond); },
     "HOLVA.SYS:10: warning: an empty line above ends the table", 1},
    {"a blank-led line", [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, " " + kSecond); },
     "HOLVA.SYS:9: warning: a line led by a blank carries no neighbour", 1},
    {"a pending station",
     [](T& t) {
       t.ReplaceInFile("HOLVA.SYS", kSecond, kSecond + "\r\n#OH9NEW 1 2 3 4 5   UUSI ASEMA ! ");
     },
     "HOLVA.SYS:10: warning: the station OH9NEW waits for the sysop's \"OH9NEW OK\" or \"OH9NEW "
     "NIL\"",
     1},
    {"a rescue data path too long for the host",
     [](T& t) {
       // The slash and 80 letters make 81 characters, two more than the 79 the host takes. The
       // line is appended, so the rest of INIT.RAV stays as the fixture wrote it.
       t.WriteFile("host/INIT.RAV",
                   t.ReadFile("host/INIT.RAV") + "data = /" + std::string(80, 'r') + "\r\n");
     },
     "host/INIT.RAV: error: its data path is 81 characters, and the host takes 79 at most: "
     "started on this file the host stops at once",
     2},
    {"held mail in normal mode", [](T& t) { t.WriteFile("MAIL.$$$", "held\r\n"); },
     "MAIL.$$$: warning: held mail that was not given back", 1},
    {"held mail of a host that writes lower case",
     [](T& t) { t.WriteFile("mail.$$$", "held\r\n"); },
     "mail.$$$: warning: held mail that was not given back", 1},
    {"a temporary file in lower case", [](T& t) { t.WriteFile("newfile.$$$", ""); },
     "newfile.$$$: warning: left by a run that stopped halfway", 1},
    {"a pending command", [](T& t) { t.WriteFile("HYSHYS.HYS", "E\r\n"); },
     "HYSHYS.HYS: warning: a country-wide command waits", 1},
    {"the import lock", [](T& t) { t.WriteFile("MAIL.lck", ""); },
     "MAIL.lck: warning: the host's import lock stands", 1},
    {"a temporary file", [](T& t) { t.WriteFile("NEWFILE.$$$", ""); },
     "NEWFILE.$$$: warning: left by a run that stopped halfway", 1},
    {"the stamps' temporary file", [](T& t) { t.WriteFile("NUMEROT.$$$", ""); },
     "NUMEROT.$$$: warning: left by a run that stopped halfway", 1},
    {"ten regional answers on the air since the password file changed",
     [](T& t) {
       // The line of 1980 is older than the password file and must not be counted. If it were, the
       // finding would say 11 and not 10.
       std::string log = "01.01.1980 10:00         C tyypin sanoma OH2AAA:lta\r\n";
       // Ten is kMostRegionalExchanges itself, so the warning is due on reaching the limit and not
       // only past it. The year 2099 puts the lines after the file's change whenever the test
       // runs.
       for (int k = 0; k < 10; ++k) {
         log += "31.12.2099 10:00         C tyypin sanoma l\x84hetetty OH2AAA:lle.\r\n";
       }
       t.WriteFile("HOLVA.LOG", log);
     },
     "SALA.SAN: warning: the event log shows 10 regional alarms and all-clears since the "
     "password file last changed",
     1},
    {"four country-wide messages since the password file changed",
     [](T& t) {
       // Types D, F and G, sent and received alike, all count as country-wide. Together they make
       // four, which is kMostCountryWideMessages, and the warning is due at that number.
       t.WriteFile("HOLVA.LOG",
                   "31.12.2099 10:00         D tyypin sanoma OH2AAA:lt\x84\r\n"
                   "31.12.2099 10:01         F tyypin sanoma OH2AAA:lt\x84\r\n"
                   "31.12.2099 10:02         D tyypin sanoma l\x84hetetty OH2BB:lle.\r\n"
                   "31.12.2099 10:03         G tyypin sanoma l\x84hetetty OH2BB:lle.\r\n");
     },
     "SALA.SAN: warning: the event log shows 4 country-wide messages", 1},
    {"a .new file", [](T& t) { t.WriteFile("HOLVA.MOD.new", ""); },
     "HOLVA.MOD.new: warning: left by a run that stopped halfway", 1},
    {"a stamp ahead of the clock",
     [](T& t) {
       // A stamp is two digits each of year, month, day, hour and minute, then a slash and the
       // message number. 9912312359/999999 is therefore shown as message 999999 991231/2359.
       t.WriteFile("HOLVA.NRO", "OH2BB stamp=2001010000/5\r\nOH2AAA stamp=9912312359/999999\r\n");
     },
     "HOLVA.NRO: warning: the stamp of OH2AAA (message 999999 991231/2359) stands ahead of this "
     "station's clock",
     1},
    {"a record field that does not read",
     [](T& t) { t.WriteFile("HOLVA.NRO", "OH2AAA wrong=12x awaiting=1\r\n"); },
     "HOLVA.NRO: warning: the line of OH2AAA holds fields that do not read (wrong=12x)", 1},
};

// Joins the station fixture with a Trap as parameter, so that each row of kTraps runs as a test of
// its own on a newly laid station.
class StationTrapTest : public StationCheckTest, public ::testing::WithParamInterface<Trap> {};

// Looks for the expected finding among all that are made and compares the status of the whole run.
// The status catches part of what the loose match lets through: an unexpected error beside an
// expected warning turns 1 into 2.
TEST_P(StationTrapTest, IsNamedWithItsFileLineAndConsequence) {
  const Trap& trap = GetParam();
  trap.lay(*this);
  int status = -1;
  const std::vector<std::string> findings = Check(&status);
  bool named = false;
  // rfind from position 0 can match at the very start only, so this asks whether the finding
  // begins with the expected text.
  for (const std::string& finding : findings) named |= finding.rfind(trap.finding, 0) == 0;
  EXPECT_TRUE(named) << trap.name << ": " << ::testing::PrintToString(findings);
  EXPECT_EQ(status, trap.status) << trap.name << ": " << ::testing::PrintToString(findings);
}

// "held mail in normal mode" -> "HeldMailInNormalMode".
std::string CaseName(const std::string& text) {
  // GoogleTest takes only letters, digits and underscores in the name of a case, and each name
  // once per suite. Characters in `text` that are neither letters nor digits are dropped and the
  // next letter is raised: "no DIRMES.SYS" becomes "NoDIRMESSYS". Two traps whose names differ in
  // punctuation alone would clash.
  std::string name;
  bool upper = true;
  for (const char c : text) {
    // The cast is needed because isalnum and toupper are undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Traps, StationTrapTest, ::testing::ValuesIn(kTraps),
                         [](const auto& info) { return CaseName(info.param.name); });

// Debian's forward.sys includes files of blocks; a block found in one
// counts, in whatever case its callsign is written.
TEST_F(StationCheckTest, ForwardBlocksInIncludedFilesCount) {
  // OH2AAA's block stands after the include line and in lower case, OH2BB's only in the included
  // file. If either were overlooked, the list would hold a warning about a missing forward block.
  HostForwardFile({"# forward file", "< fwd/more.fwd", "A oh2aaa", "  P A", "-----"});
  // The included file ends its lines with a bare line feed, unlike forward.sys itself, and must be
  // read all the same.
  WriteFile("conf/fwd/more.fwd", "A OH2BB\n  P B\n-----\n");
  int status = -1;
  EXPECT_EQ(Check(&status), std::vector<std::string>{});
  EXPECT_EQ(status, 0);
}

// Files and directories that others can write are named with what that lets
// them do; a password file that others can write but not read is not
// "readable by others".
#ifndef _WIN32  // Windows keeps access rules, not these mode bits
struct WritableCase {
  const char* name;
  const char* path;
  unsigned mode;
  std::string finding;
  // An error unless the row says otherwise, as the event log's row does with 1.
  int status = 2;
};

// Runs one row of kWritable on the sound station with the mode of a single path changed.
class WritableByOthersTest : public StationCheckTest,
                             public ::testing::WithParamInterface<WritableCase> {
 protected:
  // The fixture removes the station with its owner's rights.
  void TearDown() override {
    // Kept as std::string so that == compares the text; on two const char* it would compare
    // addresses.
    const std::string path = GetParam().path;
    // Directories get 0755 because their owner needs the execute bit to enter them and remove what
    // is inside. This must come before the base class's TearDown, which does the removing.
    chmod(path.c_str(), path == "." || path == "host" ? 0755 : 0600);
    StationCheckTest::TearDown();
  }
};

TEST_P(WritableByOthersTest, IsNamedWithItsReason) {
  // chmod needs something to act on, so a path the fixture has not laid is made first, as an empty
  // file.
  if (!fs::exists(GetParam().path)) WriteFile(GetParam().path, "");
  // The mode is set in a step of its own because the umask, which cuts the mode of a newly created
  // file, does not touch chmod.
  chmod(GetParam().path, GetParam().mode);
  int status = -1;
  const std::vector<std::string> findings = Check(&status);
  // Both are gathered over all findings: one must occur, the other must not occur anywhere.
  bool named = false, readable = false;
  for (const std::string& finding : findings) {
    named |= finding.rfind(GetParam().finding, 0) == 0;
    readable |= finding.find("readable by others") != std::string::npos;
  }
  EXPECT_TRUE(named) << ::testing::PrintToString(findings);
  // Holds for each row, HOLVA.SYS with mode 0666 included: others can read that file as well, and
  // only its being writable is reported.
  EXPECT_FALSE(readable) << ::testing::PrintToString(findings);
  EXPECT_EQ(status, GetParam().status);
}

// The last two octal digits are the rights of the group and of others, and a 2 in either means
// write. In 0775 only the group may write, so group rights count as "others" here. 0622 opens the
// file to both, 0646 and 0602 to others alone.
const WritableCase kWritable[] = {
    {"StationDirectory", ".", 0777,
     "station directory: error: writable by others: anyone on this machine can replace the "
     "station's files or hold its lock"},
    {"Settings", "HOLVA.SYS", 0666,
     "HOLVA.SYS: error: writable by others: anyone on this machine can change the settings"},
    {"HostDirectory", "host", 0775,
     "host/: error: writable by others: anyone on this machine can replace the host's "
     "configuration"},
    {"RescueConfiguration", "host/INIT.RAV", 0646, "host/INIT.RAV: error: writable by others"},
    {"ModeFile", "HOLVA.MOD", 0622,
     "HOLVA.MOD: error: writable by others: anyone on this machine can stop every mode switch"},
    // Others can write it but not read it: not "readable by others".
    {"PasswordFile", "SALA.SAN", 0602,
     "SALA.SAN: error: writable by others: anyone on this machine can replace the network's "
     "secrets"},
    // Others could forge it: a warning, since HOLVA itself never reads it.
    {"EventLog", "HOLVA.LOG", 0646,
     "HOLVA.LOG: warning: writable by others: anyone on this machine can forge or erase the event "
     "log (chmod go-w HOLVA.LOG)",
     1},
};

// The rows have names of letters only, so they serve as case names without passing through
// CaseName.
INSTANTIATE_TEST_SUITE_P(Files, WritableByOthersTest, ::testing::ValuesIn(kWritable),
                         [](const auto& info) { return std::string(info.param.name); });

// HOLVA follows a link as the mode file, and so does whoever writes to it:
// the file it reaches is what others must not write.
TEST_F(StationCheckTest, ALinkIsJudgedByTheFileItReaches) {
  // The mode file is moved into another directory and only a link is left under its configured
  // name.
  WriteFile("elsewhere/HOLVA.MOD", "HAM\r\n");
  std::remove("HOLVA.MOD");
  fs::create_symlink("elsewhere/HOLVA.MOD", "HOLVA.MOD");
  // On Linux a link has mode 0777 itself, so a check that judged the link would report it already
  // here.
  EXPECT_EQ(Check(), std::vector<std::string>{});
  // Changes the file behind the link. The finding still names HOLVA.MOD, the name the operator
  // knows, and chmod on that name follows the link too.
  chmod("elsewhere/HOLVA.MOD", 0622);
  int status = -1;
  EXPECT_EQ(Check(&status),
            std::vector<std::string>{
                "HOLVA.MOD: error: writable by others: anyone on this machine can stop every mode "
                "switch (chmod go-w HOLVA.MOD)"});
  EXPECT_EQ(status, 2);
}
#endif

TEST_F(StationCheckTest, PastConfigurationLineTwentyTheForwardingSeesNoEntry) {
  std::vector<std::string> entries;
  for (int k = 0; k < 14; ++k) {
    // k runs from 0 to 13 and gives OH2N10 to OH2N23, each filling the six columns exactly. The
    // blanks are counted so that the received positions start in column 8 and the sent ones in
    // column 23; otherwise other findings would join the expected one.
    entries.push_back("OH2N" + std::to_string(10 + k) + " 1 2 3 4 5      11 12 13 14 15");
  }
  WriteConfig(entries);
  EXPECT_EQ(Check(), std::vector<std::string>{
                         "HOLVA.SYS:21: warning: past configuration line 20: this neighbour gets "
                         "no country-wide message passed on"});
}

// Only what the log dates from the password file's change on counts.
TEST(Exposure, TheLogsRegionalAndCountryWideMessagesFromADateOn) {
  // One line for each rule: C and E are regional, D is country-wide, B is neither. "Huom!" before
  // the type must not hide it, and the last line has the words of a C message but no date to count
  // it by.
  const std::vector<NumberedLine> log = {
      {1, "24.12.2026 23:59         C tyypin sanoma OH2AAA:lta"},
      {2, "25.12.2026 00:00         C tyypin sanoma l\x84hetetty OH2AAA:lle."},
      {3, "25.12.2026 00:01  Huom!  E tyypin sanoma v\x84\x84r\x84ll\x84 salasanalla OH2AAA:lta"},
      {4, "25.12.2026 00:02         D tyypin sanoma OH2AAA:lt\x84"},
      {5, "25.12.2026 00:03         B tyypin sanoma OH2AAA:lta"},
      {6, "       continued without a date: C tyypin sanoma "},
  };
  // From minute 0 on every dated line counts: the two C lines and the E line are regional, the D
  // line country-wide.
  const Exposure all = ExposureSince(log, 0);
  EXPECT_EQ(all.regional, 3);
  EXPECT_EQ(all.countryWide, 1);
  // The starting minute itself is included. The line of 00:00 counts and the one of 23:59 the
  // evening before does not, which takes the regional count from 3 to 2.
  const Exposure fromChristmas = ExposureSince(log, LogLineMinute("25.12.2026 00:00"));
  EXPECT_EQ(fromChristmas.regional, 2);
  EXPECT_EQ(fromChristmas.countryWide, 1);
  // Minutes run on across midnight: one to 00:00 and one more to 00:01.
  EXPECT_EQ(LogLineMinute("25.12.2026 00:01") - LogLineMinute("24.12.2026 23:59"), 2);
  // 2028 has a 29 February, so the two dates are two days or 2880 minutes apart. Without the leap
  // day the difference would be 1440.
  EXPECT_EQ(LogLineMinute("01.03.2028 00:00") - LogLineMinute("28.02.2028 00:00"), 2 * 24 * 60)
      << "a leap day";
  // -1 lies below every starting minute from 0 up, which keeps undated lines out of the counts.
  EXPECT_EQ(LogLineMinute("       continued"), -1);
}

// Goes through the character set of password_file.h, so that no character listed there can be one
// the check complains about.
TEST(IsSafeSecretCharacter, LettersAndDigitsOnly) {
  for (char c : std::string(kSecretCharacters)) EXPECT_TRUE(IsSafeSecretCharacter(c)) << c;
  // The last character is a byte above 127, which is negative where char is signed. It must be
  // refused like the punctuation before it.
  for (char c : std::string(" $*;[?'\"\\`&|<>()#!~\xe4"))
    EXPECT_FALSE(IsSafeSecretCharacter(c)) << c;
}

}  // namespace
}  // namespace holva::setup

namespace holva::setup {
namespace {

// A state of the station and the summary line it must give, word for word, in both languages.
struct SummaryCase {
  const char* name;
  std::function<void(StationCheckTest&)> lay;
  std::string english;
  std::string finnish;
};

class StationSummaryTest : public StationCheckTest,
                           public ::testing::WithParamInterface<SummaryCase> {};

// The first line of holva-check says which station this is, its mode, its
// code index and with how many neighbours challenges stand both ways;
// a code index line that is no index is never shown (it may be a secret).
TEST_P(StationSummaryTest, TheFirstLineSaysTheModeTheCodeIndexAndTheNeighboursInStep) {
  // Only the summary is compared and the findings are dropped. Some states here do give findings,
  // such as the missing mode file, and the summary must be filled in all the same.
  GetParam().lay(*this);
  StationSummary summary;
  CheckStation(&summary);
  EXPECT_EQ(FormatSummary(summary, false), GetParam().english);
  EXPECT_EQ(FormatSummary(summary, true), GetParam().finnish);
}

// Exchanges the last line, the code index, and leaves the eight secrets alone. `index` may be text
// that is no number at all.
std::vector<std::string> WithIndex(const std::string& index) {
  std::vector<std::string> lines = PasswordLines();
  lines.back() = index;
  return lines;
}

// Neighbours are counted as those with both sets of positions out of all enabled entries.
const SummaryCase kSummaries[] = {
    {"InOrder", [](StationCheckTest&) {},
     "OH2RAV: normal mode (HAM), code index 1, challenges exchanged both ways with 2 of 2 "
     "neighbours",
     "OH2RAV: normaalitila (HAM), koodi-indeksi 1, haasteet vaihdettu molempiin suuntiin 2/2 "
     "naapurin kanssa"},
    {"RescueModeOneHalfExchanged",
     [](StationCheckTest& t) {
       // Turns the station to rescue mode first; the password file and the neighbour list are then
       // written over what stands there.
       t.RescueModeFiles();
       t.WritePasswords(WithIndex("3"));
       // Four lines but two neighbours: the disabled OH2DIS and the pending OH9NEW are left out of
       // both numbers. OH2AAA has both sets of positions and OH2BB only the received one, hence 1
       // of 2.
       t.WriteConfig({kFirst, "OH2BB  6 7 8 9 10", "#OH2DIS 1 2 3 4 5      11 12 13 14 15",
                      "#OH9NEW 1 2 3 4 5   UUSI ASEMA ! "});
     },
     "OH2RAV: rescue mode (RAVA), code index 3, challenges exchanged both ways with 1 of 2 "
     "neighbours",
     "OH2RAV: pelastustila (RAVA), koodi-indeksi 3, haasteet vaihdettu molempiin suuntiin 1/2 "
     "naapurin kanssa"},
    {"NoModeFileAndASecretForAnIndex",
     [](StationCheckTest& t) {
       // A text of 78 letters, the length of a code word, stands where the index belongs. The
       // summary may only say that it is not 1 to 5, and comparing the full line would show any
       // piece of it that leaked.
       std::remove("HOLVA.MOD");
       t.WritePasswords(WithIndex(Letters(78, 'a')));
     },
     "OH2RAV: no mode file, code index not 1 to 5, challenges exchanged both ways with 2 of 2 "
     "neighbours",
     "OH2RAV: tilatiedosto puuttuu, koodi-indeksi ei 1-5, haasteet vaihdettu molempiin suuntiin "
     "2/2 naapurin kanssa"},
    {"AnUnusableModeWord", [](StationCheckTest& t) { t.WriteFile("HOLVA.MOD", "ham\r\n"); },
     "OH2RAV: mode word \"ham\" unusable, code index 1, challenges exchanged both ways with 2 of "
     "2 neighbours",
     "OH2RAV: tilan sana \"ham\" ei kelpaa, koodi-indeksi 1, haasteet vaihdettu molempiin "
     "suuntiin 2/2 naapurin kanssa"},
};

INSTANTIATE_TEST_SUITE_P(Stations, StationSummaryTest, ::testing::ValuesIn(kSummaries),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holva::setup

namespace holva::setup {
namespace {

#ifndef _WIN32  // links, and programs without .exe
// What lies under the name holva in the station's directory and what the check must say of it. One
// row stands for two findings, since the host reaches the program by two settings.
struct ProgramCase {
  const char* name;
  std::function<void(const fs::path& program)> lay;  // the station's holva
  std::string finding;  // after "host/INIT.SRV: ", without the role; "" when HOLVA is there
};

// Names the same program in both settings of INIT.SRV, so that each row tests both roles at once.
class HolvaProgramTest : public StationCheckTest,
                         public ::testing::WithParamInterface<ProgramCase> {};

// INIT.SRV's pg and sdir name the station's directory, as holva-setup
// writes them; what lies there as holva must be HOLVA, or a script that
// runs it.
TEST_P(HolvaProgramTest, ThePgProgramAndTheServerMustBeHolva) {
  // The path is absolute, as the host does not run in the station's directory. pg is written
  // without a trailing slash and sdir with one, and the expected path is the same for both.
  const fs::path station = fs::current_path();
  WriteFile("host/INIT.SRV", ReadFile("host/INIT.SRV") + "pg = " + station.string() +
                                 "\r\nsdir = " + station.string() + "/\r\n");
  GetParam().lay(station / "holva");
  std::vector<std::string> findings = Check();
  // For a row without a finding the whole list must be empty, so a complaint about the program in
  // either role fails the case.
  if (GetParam().finding.empty()) {
    EXPECT_EQ(findings, std::vector<std::string>{});
    return;
  }
  // One finding for each role and none besides. It is an ASSERT because the loop below takes
  // elements 0 and 1.
  ASSERT_EQ(findings.size(), 2u) << ::testing::PrintToString(findings);
  const std::string program = (station / "holva").string() + " ";
  const std::string& finding = GetParam().finding;
  // Splits the row's text after its severity so that role and path can go in between. "error: is
  // missing" has its colon at 5, and the first 7 characters "error: " go in front of "pg program",
  // the path and "is missing".
  const std::size_t colon = finding.find(": ");
  for (const char* role : {"pg", "sdir"}) {
    const std::string expected = "host/INIT.SRV: " + finding.substr(0, colon + 2) + role +
                                 " program " + program + finding.substr(colon + 2);
    // The finding for pg comes first, the one for sdir second.
    const std::string& found = findings[std::string(role) == "pg" ? 0 : 1];
    // Compared only as far as the expected text reaches, since the end of the line says what is
    // lost and differs between the roles.
    EXPECT_EQ(found.substr(0, expected.size()), expected) << found;
  }
}

// Writes a file the owner may read, write and run. The stream is a temporary that closes at the
// end of its statement, so the bytes are on file before the permissions are set.
void WriteProgram(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
  fs::permissions(path, fs::perms::owner_all);
}

// The literal is in two pieces because 'E' is a hexadecimal digit: written together, "\x7fE" would
// be read as one escape. The bytes start like an ELF program and go on with a text of HOLVA; the
// row AnotherProgram has the same start without that text and is refused.
const char kHolvaBytes[] =
    "\x7f"
    "ELF...HOLVA is started by the host BBS, in";

// In the script rows the wrapped program lies beside the script under another name, so that holva
// itself can be the script.
const ProgramCase kPrograms[] = {
    {"Holva", [](const fs::path& p) { WriteProgram(p, kHolvaBytes); }, ""},
    {"AScriptThatRunsHolva",
     [](const fs::path& p) {
       // The path stands in quotes and is followed by arguments, and a harmless line with another
       // path comes before it. The check must pick the program out of all that.
       WriteProgram(p.parent_path() / "real-holva", kHolvaBytes);
       WriteProgram(p, "#!/bin/sh\necho \"$1\" >> /dev/null\nexec '" +
                           (p.parent_path() / "real-holva").string() + "' \"$@\"\n");
     },
     ""},
    {"Missing", [](const fs::path&) {}, "error: is missing"},
    {"LinkToNowhere",
     [](const fs::path& p) { fs::create_symlink("/usr/sbin/holva-removed-with-its-package", p); },
     "error: is a link that points nowhere"},
    {"AnotherProgram",
     [](const fs::path& p) {
       // An executable that does not hold HOLVA's text: an error, where a script that cannot be
       // followed to HOLVA gets a warning only.
       WriteProgram(p,
                    "\x7f"
                    "ELF another program");
     },
     "error: is not HOLVA: the host runs another program for holva"},
    {"AScriptThatNamesNoHolva",
     [](const fs::path& p) { WriteProgram(p, "#!/bin/sh\necho hello\n"); },
     "warning: is a script that names no HOLVA program"},
    {"AScriptWhoseLastWordIsHolva",
     [](const fs::path& p) {
       // The script ends right after the path, with no arguments and no line feed, so the name
       // must also be found at the very end of the file.
       WriteProgram(p.parent_path() / "real-holva", kHolvaBytes);
       WriteProgram(p, "#!/bin/sh\nexec " + (p.parent_path() / "real-holva").string());
     },
     ""},
    {"AScriptThatRunsAnotherProgram",
     [](const fs::path& p) {
       // The script names a program by its full path and the program is there, but it is not
       // HOLVA. A path that exists is not enough.
       WriteProgram(p.parent_path() / "other",
                    "\x7f"
                    "ELF another program");
       WriteProgram(p, "#!/bin/sh\nexec " + (p.parent_path() / "other").string() + " \"$@\"\n");
     },
     "warning: is a script that names no HOLVA program"},
    // The host runs it in its own working directory, not the station's.
    {"AScriptThatNamesHolvaByARelativePath",
     [](const fs::path& p) {
       // real-holva does lie in the station's directory, so looking there would find it. The
       // warning is due because the script gives no directory.
       WriteProgram(p.parent_path() / "real-holva", kHolvaBytes);
       WriteProgram(p, "#!/bin/sh\nexec real-holva \"$@\"\n");
     },
     "warning: is a script that names no HOLVA program"},
};

INSTANTIATE_TEST_SUITE_P(Programs, HolvaProgramTest, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

// What is lost when nothing is there is said for each role.
TEST_F(StationCheckTest, AMissingPgProgramAndServerSayWhatIsLost) {
  // Nothing named holva is laid, so both settings point to a missing program. This compares the
  // ends of the findings, which HolvaProgramTest leaves out.
  const std::string station = fs::current_path().string();
  WriteFile("host/INIT.SRV",
            ReadFile("host/INIT.SRV") + "pg = " + station + "\r\nsdir = " + station + "\r\n");
  const std::vector<std::string> findings = Check();
  // Guards the two indexes below: findings[0] is that of pg, findings[1] that of sdir.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_TRUE(
      findings[0].ends_with(": an operator's holva gets \"[holva] is not a valid command\""))
      << findings[0];
  EXPECT_TRUE(findings[1].ends_with(": no received alarm reaches HOLVA")) << findings[1];
}
#endif

}  // namespace
}  // namespace holva::setup

namespace holva::setup {
namespace {

// One fault laid in a station that is otherwise in order, and every line
// holva-check prints of it, in English and, where given, in Finnish: a
// finding too many, one missing or one on the wrong line fails the case.
struct FindingsCase {
  // Also the name of the test case, so it must be unique in the table and consist of letters and
  // digits.
  const char* name;
  std::function<void(StationCheckTest&)> lay;
  // The lines in the order the check makes them, which is part of what is compared. An empty list
  // means that the station must pass without a word.
  std::vector<std::string> english;
  std::vector<std::string> finnish = {};  // not compared when empty
};

// GoogleTest finds this by the type of its argument and prints a failing case by name. Without it
// the parameter would appear as a dump of its bytes.
void PrintTo(const FindingsCase& c, std::ostream* out) { *out << c.name; }

class WholeFindingsTest : public StationCheckTest,
                          public ::testing::WithParamInterface<FindingsCase> {
 protected:
  // Runs the check anew for each language. The second run sees what the first left behind, so the
  // comparison in Finnish also depends on the check changing nothing in the station.
  std::vector<std::string> Shown(bool finnish) {
    const Findings findings = CheckStation();
    std::vector<std::string> lines;
    for (const Finding& finding : findings.all()) {
      lines.push_back(
          ForTerminal(FormatFinding(finding, finnish), platform::TerminalCharset::kUtf8));
    }
    return lines;
  }
};

// Compares whole lists, so the text of a finding, its line number and its place in the order all
// count.
TEST_P(WholeFindingsTest, AreEveryLineTheCheckPrints) {
  GetParam().lay(*this);
  EXPECT_EQ(Shown(false), GetParam().english);
  // An empty Finnish list means that it is not compared, even where the row writes {} and expects
  // no findings. Such rows are tested in English only.
  if (!GetParam().finnish.empty()) {
    EXPECT_EQ(Shown(true), GetParam().finnish);
  }
}

// A read that fails is the one finding, with the fatal stop's line that a
// run of HOLVA would give.
TEST_F(StationCheckTest, AReadThatFailsIsTheOneFinding) {
  // The very first read fails with access denied, which is the 5 in "Runtime error 5".
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kRead, 1,
                                 platform::dos::kAccessDenied);
  int status = -1;
  const std::vector<std::string> findings = Check(&status);
  // The fatal stop leaves the check before anything else is looked at, so nothing may follow it.
  // The ASSERT also guards findings[0] below.
  ASSERT_EQ(findings.size(), 1u) << ::testing::PrintToString(findings);
  EXPECT_TRUE(findings[0].starts_with(
      "station: error: a file could not be read: Virhe! Runtime error 5 at "))
      << findings[0];
  // The beginning and the end of the line are compared; what comes after "at" is left open.
  EXPECT_TRUE(findings[0].ends_with(": read HOLVA.SYS: injected by holva-sim")) << findings[0];
  EXPECT_EQ(status, 2);
}

// HOLVA.SYS gone between its two reads: HOLVA's own reader ends the run
// as a missing file ends it, and that is the one finding.
TEST_F(StationCheckTest, AFileThatGoesWhileItIsReadIsTheOneFinding) {
  // The first open goes through and gives the numbered lines, the second meets a missing file.
  // That gets past the check's own test for a missing HOLVA.SYS and into HOLVA's reader.
  platform::sim::InjectFailureOn(platform::sim::OperationKind::kOpen, 2,
                                 platform::dos::kFileNotFound);
  int status = -1;
  // The run itself would end with status 0, which is only quoted in the text. For the check it is
  // an error, hence the 2 below.
  EXPECT_EQ(Check(&status),
            std::vector<std::string>{"station: error: a run of HOLVA would end while loading its "
                                     "files (exit status 0)"});
  EXPECT_EQ(status, 2);
}

// The password file changed ten days ago by the machine's clock, which is
// the station's 09:07 on 5 March 1995 here: the log's lines from two
// minutes after that count, and those from two minutes before do not.
void PasswordsChangedTenDaysAgo(StationCheckTest& t, const char* logTime) {
  // 240 hours are ten days. From 5 March 1995 09:07 they lead back to 23 February 09:07, as
  // February 1995 has 28 days. The file must not be written again after this, since a write would
  // set its time to now.
  fs::last_write_time("SALA.SAN", fs::file_time_type::clock::now() - std::chrono::hours(240));
  std::string log;
  // Ten regional and four country-wide lines are just the numbers at which the two warnings begin.
  // One line fewer of either kind would keep its warning away.
  for (int k = 0; k < 10; ++k) {
    log += std::string(logTime) + "         C tyypin sanoma l\x84hetetty OH2AAA:lle.\r\n";
  }
  for (int k = 0; k < 4; ++k) {
    log += std::string(logTime) + "         D tyypin sanoma OH2AAA:lt\x84\r\n";
  }
  t.WriteFile("HOLVA.LOG", log);
}

// k counts from 1 like the lines of the file: 1 to 3 are secret lines, 4 to 8 code words, 9 the
// index. A k of 0 would reach before the vector.
std::vector<std::string> WithPasswordLine(int k, const std::string& text) {
  std::vector<std::string> lines = PasswordLines();
  lines[k - 1] = text;
  return lines;
}

// The findings of an entry without a blank, on the line of HOLVA.SYS.
std::string NoBlankAfterTheCallsign(int line) {
  return "HOLVA.SYS:" + std::to_string(line) +
         ": error: the entry has no blank after its callsign: it gets no message from this "
         "station";
}
// The finding for an entry without any positions, due for whatever else is wrong with its callsign
// as well. It is a note, so on its own it leaves the exit status at 0.
std::string NothingExchangedYet(int line) {
  return "HOLVA.SYS:" + std::to_string(line) +
         ": note: no challenges exchanged with this neighbour yet: give command A here and at the "
         "neighbour";
}

// Must stay above kWholeFindings, which copies it while the program starts: globals of one source
// file are built from top to bottom, and a string further down would still be unbuilt.
const std::string kTenRegional =
    "SALA.SAN: warning: the event log shows 10 regional alarms and all-clears since the password "
    "file last changed, each with five characters of secret line 3 on the air: make a new "
    "password file with holva-keygen and carry it to every station (see the README's threat "
    "model)";
const std::string kFourCountryWide =
    "SALA.SAN: warning: the event log shows 4 country-wide messages since the password file last "
    "changed, each with a code word on the air (five give all of them): make a new password file "
    "with holva-keygen and carry it to every station";

// Several rows come in pairs around a limit: log lines two minutes after and before the password
// file's change, or a stamp of 9503050907, the clock's own minute and still in order, and one of
// 0908, a minute ahead. Moving a limit by one step should break one row of a pair.
const FindingsCase kWholeFindings[] = {
    {"NoInitSrv",
     [](T&) { std::remove("host/INIT.SRV"); },
     {"host/INIT.SRV: error: missing: the host has no configuration to start on"},
     {"host/INIT.SRV: virhe: puuttuu: BBS:llä ei ole asetuksia, joilla käynnistyä"}},
    {"AModeWordInLowerCaseWithoutTheRescueTwin",
     [](T& t) {
       // Two faults, one finding. The missing rescue twin is an error while the mode file says
       // HAM, but a mode word that cannot be used gives no mode to judge it by.
       t.WriteFile("HOLVA.MOD", "ham\r\n");
       std::remove("host/INIT.RAV");
     },
     {"HOLVA.MOD:1: error: the mode word is \"ham\", not HAM or RAVA: no switch is made"}},
    {"NoWpDirectory",
     [](T&) { fs::remove("rescue/wp"); },
     {"host/INIT.RAV: error: its data directory rescue/ has no wp/: the host cannot start on it"},
     {"host/INIT.RAV: virhe: sen datahakemistossa rescue/ ei ole hakemistoa wp/: BBS ei "
      "käynnisty sillä"}},
    {"NoUsersFileInTheRescueData",
     [](T&) { fs::remove("rescue/inf.sys"); },
     {"host/INIT.RAV: error: its data directory rescue/ has no inf.sys: the host asks whether to "
      "create it at its start and, started without a terminal, never comes up"}},
    {"HeldMailWithoutAModeFile",
     [](T& t) {
       // Without a mode file the station counts as being in normal mode for the held mail, so both
       // warnings are due.
       std::remove("HOLVA.MOD");
       t.WriteFile("MAIL.$$$", "held\r\n");
     },
     {"HOLVA.MOD: warning: the mode file is missing: every mode switch stops until command A "
      "writes it",
      "MAIL.$$$: warning: held mail that was not given back in normal mode: command F gives it "
      "back"}},
    {"HeldMailInRescueMode",
     [](T& t) {
       // The same file that is a warning in normal mode belongs to rescue mode, where mail is
       // held. No finding is expected.
       t.RescueModeFiles();
       t.WriteFile("MAIL.$$$", "held\r\n");
     },
     {},
     {}},
    {"NewFilesOfAStoppedRun",
     [](T& t) {
       // Shows that the ending .new after a station file's name is what gets reported.
       t.WriteFile("HOLVA.NRO.new", "");
       t.WriteFile(".new", "");  // the temporary file of no station file
     },
     {"HOLVA.NRO.new: warning: left by a run that stopped halfway (remove it)"},
     {"HOLVA.NRO.new: varoitus: kesken pysähtyneen ajon jättämä (poista se)"}},
    {"NoStationCallsign",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "OH2RAV\r\n", "\r\n"); },
     {"HOLVA.SYS:1: error: setting 1 (the station's callsign) is empty or missing: no message to a "
      "neighbour and no notice to the sysop is written"},
     {"HOLVA.SYS:1: virhe: asetus 1 (aseman tunnus) puuttuu tai on tyhjä: naapureille ei lähde "
      "sanomia eikä sysopille ilmoituksia"}},
    {"AnEntryOfSevenColumnsWithoutABlank",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BBBX"); },
     {NoBlankAfterTheCallsign(9), NothingExchangedYet(9)}},
    {"AnEntryOfSixColumnsWithoutABlank",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BBB"); },
     {NothingExchangedYet(9)}},
    {"TwoEntriesWithoutABlankAlikeInTheirSixColumns",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BBBX\r\nOH2BBBY"); },
     {NoBlankAfterTheCallsign(9), NothingExchangedYet(9), NoBlankAfterTheCallsign(10),
      std::string("HOLVA.SYS:10: error: OH2BBB is listed twice (first on line 9): its "
                  "challenges go out of step"),
      NothingExchangedYet(10)}},
    {"AnEntryOfSevenColumnsWhoseLastIsNoBlank",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2 BBX"); },
     {"HOLVA.SYS:9: error: column 7 is not a blank: the received positions are misread",
      NothingExchangedYet(9)}},
    {"ACallsignOfSeven",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BBBX 1 2 3 4 5"); },
     {"HOLVA.SYS:9: error: the callsign OH2BBBX is longer than the six columns of an entry: its "
      "positions are misread",
      "HOLVA.SYS:9: warning: no sent positions yet: this neighbour's alarms are refused until "
      "command A"}},
    {"ADirectoryHeaderOfExactly194Bytes",
     [](T& t) { t.WriteFile("rescue/DIRMES.SYS", std::string(194, 'r')); },
     {},
     {}},
    {"ABidDatabaseInTheRescueDataOnly",
     [](T& t) {
       // Both names go. If the link stayed, it would point to a missing file, and a write through
       // it would create normal/wfbid.sys again. The finding is the mirror image of the usual one,
       // with normal/ named as the side that differs.
       std::remove("normal/wfbid.sys");
       std::remove("rescue/wfbid.sys");
       t.WriteFile("rescue/wfbid.sys", std::string(22, '\0'));
     },
     {"normal/wfbid.sys: warning: the host's BID database is not that of rescue/: a message that a "
      "neighbour's host sends again after a mode switch here is taken in and handed to HOLVA "
      "twice (link the two files)"}},
    {"AReceivedPositionPast77",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BB  6 7 8 9 78     21 22 23 24 25"); },
     {"HOLVA.SYS:9: error: the received positions (columns 8-21) cannot be read: the alarms to "
      "this neighbour carry a wrong answer"}},
    {"ASentPositionZero",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BB  6 7 8 9 10     0 22 23 24 25"); },
     {"HOLVA.SYS:9: error: the sent positions (columns 23-36) cannot be read: this neighbour's "
      "alarms are refused"}},
    {"APendingStationAndNoNeighbour",
     [](T& t) { t.WriteConfig({"#OH9NEW 1 2 3 4 5   UUSI ASEMA ! "}); },
     {"HOLVA.SYS:8: warning: the station OH9NEW waits for the sysop's \"OH9NEW OK\" or \"OH9NEW "
      "NIL\""}},
    {"AForwardBlockForTheSixColumnsOfAnEntryWithoutABlank",
     [](T& t) {
       // The entry has seven characters and the block is for its first six, OH2BBB. No finding
       // about a missing block may appear, only the two about the entry itself.
       t.ReplaceInFile("HOLVA.SYS", kSecond, "OH2BBBX");
       t.HostForwardFile({"A OH2AAA", "  P A", "-----", "A OH2BBB", "  P A", "-----"});
     },
     {NoBlankAfterTheCallsign(9), NothingExchangedYet(9)}},
    {"AModeFileInADirectoryThatIsMissing",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "HOLVA.MOD", "nowhere/HOLVA.MOD"); },
     {"HOLVA.SYS:6: error: the mode file: the directory nowhere/ does not exist",
      "nowhere/HOLVA.MOD: warning: the mode file is missing: every mode switch stops until "
      "command A writes it"}},
    {"AnInitDirectoryThatIsMissing",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "host/", "nowhere/"); },
     {"HOLVA.SYS:5: error: the directory of INIT.SRV: the directory nowhere/ does not exist",
      "nowhere/INIT.SRV: error: missing: the host has no configuration to start on",
      "nowhere/INIT.RAV: error: missing while the mode file says HAM: the switch to rescue mode "
      "stops"}},
    {"AnInitDirectoryThatIsMissingWithoutItsSeparator",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "host/", "nowhere"); },
     {"HOLVA.SYS:5: error: the directory of INIT.SRV has no trailing " + QuotedSeparator() +
      ": HOLVA joins \"nowhere\" and \"INIT.SRV\" into nowhereINIT.SRV and finds no host "
      "files"}},
    {"ADeleteInASecretLine",
     [](T& t) { t.WritePasswords(WithPasswordLine(1, Letters(76, 'a') + "\x7f")); },
     {"SALA.SAN:1: error: secret line 1 holds byte 127: the host's shell or a terminal changes "
      "it, and a challenge that asks for it cannot be answered"}},
    {"AShortAnswerSourceWithABlank",
     [](T& t) { t.WritePasswords(WithPasswordLine(3, "abc def")); },
     {"SALA.SAN:3: error: secret line 3 has 7 characters: a challenge that asks for position 8 "
      "or more can never be answered",
      "SALA.SAN:3: error: secret line 3 holds a blank: a terminal or a forward may change it, and "
      "a neighbour will refuse an answer that carries it"},
     {"SALA.SAN:3: virhe: salasanarivillä 3 on 7 merkkiä: paikkaa 8 tai suurempaa kysyvään "
      "haasteeseen ei voi vastata",
      "SALA.SAN:3: virhe: salasanarivillä 3 on merkki a blank: pääte tai välittävä asema voi "
      "muuttaa sen, ja naapuri hylkää vastauksen, jossa se on"}},
    {"AShortFifthCodeWord",
     [](T& t) { t.WritePasswords(WithPasswordLine(8, Letters(77, 'A'))); },
     {"SALA.SAN:8: error: code word 5 has 77 characters, not 78: no country-wide message with it "
      "is sent or accepted"},
     {"SALA.SAN:8: virhe: koodisanassa 5 on 77 merkkiä eikä 78: sillä ei lähetetä eikä hyväksytä "
      "maan kattavia sanomia"}},
    // A code word is no secret line, however short.
    {"AShortFirstCodeWord",
     [](T& t) { t.WritePasswords(WithPasswordLine(4, Letters(70, 'A'))); },
     {"SALA.SAN:4: error: code word 1 has 70 characters, not 78: no country-wide message with it "
      "is sent or accepted"}},
    {"NoHolvaSys",
     [](T&) { std::remove("HOLVA.SYS"); },
     {"HOLVA.SYS: error: missing: no run of HOLVA can start"}},
    {"NoPasswordFileSetting",
     [](T& t) { t.ReplaceInFile("HOLVA.SYS", "SALA.SAN", ""); },
     {"HOLVA.SYS:3: error: setting 3 (the password file) is empty or missing: no run of HOLVA can "
      "start"}},
    {"AnEmptyEventLogSettingBeforeAComment",
     [](T& t) {
       t.WriteFile("HOLVA.SYS", testing::DosLines({"OH2RAV", "MAIL.IN", "SALA.SAN", "OH2SYS",
                                                   "host/", "HOLVA.MOD", "", "# no neighbours"}));
     },
     {"HOLVA.SYS:7: error: setting 7 (the event log) is empty or missing: the log lines go to the "
      "operator's screen instead of a file"}},
    {"APasswordFileWithoutItsCodeIndex",
     [](T& t) {
       std::vector<std::string> lines = PasswordLines();
       lines.pop_back();
       t.WritePasswords(lines);
     },
     {"SALA.SAN: error: the code index (line 9) is not 1 to 5: no country-wide message is sent or "
      "accepted"}},
    {"AStampAtTheClocksMinute",
     [](T& t) { t.WriteFile("HOLVA.NRO", "OH2AAA stamp=9503050907/5\r\n"); },
     {},
     {}},
    {"AStampAMinuteAheadOfTheClock",
     [](T& t) { t.WriteFile("HOLVA.NRO", "OH2AAA stamp=9503050908/5\r\n"); },
     {"HOLVA.NRO: warning: the stamp of OH2AAA (message 5 950305/0908) stands ahead of this "
      "station's clock: every offer and reply that OH2AAA's host numbered before it is dropped as "
      "stale; if the clock is right, give command A, which forgets it"}},
    {"MessagesOnTheAirSinceThePasswordFileChanged",
     [](T& t) { PasswordsChangedTenDaysAgo(t, "23.02.1995 09:09"); },
     {kTenRegional, kFourCountryWide}},
    {"MessagesOnTheAirBeforeThePasswordFileChanged",
     [](T& t) { PasswordsChangedTenDaysAgo(t, "23.02.1995 09:05"); },
     {},
     {}},
#ifndef _WIN32  // FIFOs, links and the lock file are Linux's
    // Running it gives nothing away; reading it does.
    {"APasswordFileOthersMayRunOnly", [](T&) { chmod("SALA.SAN", 0611); }, {}, {}},
    {"APasswordFileOthersMayRead",
     [](T& t) { t.MakeReadableByOthers("SALA.SAN"); },
     {"SALA.SAN: error: readable by others: anyone on this machine can learn the network's secrets "
      "(chmod 600)"}},
    {"TheLockFileAsADirectoryWithFiles",
     [](T& t) { t.WriteFile("HOLVA.LCK/kept", "someone's\n"); },
     {"HOLVA.LCK: error: a directory with files in it, not the station's lock file: every run of "
      "HOLVA stops"},
     {"HOLVA.LCK: virhe: hakemisto, jossa on tiedostoja, eikä aseman lukkotiedosto: jokainen "
      "HOLVA-ajo pysähtyy"}},
    {"TheLockFileAsAnEmptyDirectory", [](T&) { fs::create_directory("HOLVA.LCK"); }, {}, {}},
    {"TheLockFileAsALinkToADirectoryWithFiles",
     [](T& t) {
       // The directory behind the link has a file in it, which is an error for a directory under
       // the lock's own name. Through a link it gives no finding, so the lock file's name is
       // judged without following the link.
       t.WriteFile("elsewhere/kept", "someone's\n");
       fs::create_directory_symlink("elsewhere", "HOLVA.LCK");
     },
     {},
     {}},
    {"TheLockFileAsAFifo",
     [](T&) { ASSERT_EQ(mkfifo("HOLVA.LCK", 0600), 0); },
     {"HOLVA.LCK: warning: not a regular file but a FIFO: the next run of HOLVA removes it and "
      "makes its lock file"},
     {"HOLVA.LCK: varoitus: ei ole tavallinen tiedosto vaan nimetty putki (FIFO): seuraava "
      "HOLVA-ajo poistaa sen ja tekee lukkotiedostonsa"}},
    {"InitSrvAsAFifo",
     [](T&) {
       // The regular file goes first because mkfifo fails on a name that exists. The only finding
       // is that it is a FIFO; it must not be called missing as well.
       std::remove("host/INIT.SRV");
       ASSERT_EQ(mkfifo("host/INIT.SRV", 0600), 0);
     },
     {"host/INIT.SRV: error: not a regular file but a FIFO: every run of HOLVA stops as it opens "
      "it"}},
    // Nothing more is read of a station whose settings are no file.
    {"HolvaSysAsAFifo",
     [](T&) {
       // The ASSERT returns from this function alone and the test goes on, so a failed mkfifo
       // would also show up as a finding about a missing HOLVA.SYS.
       std::remove("HOLVA.SYS");
       ASSERT_EQ(mkfifo("HOLVA.SYS", 0600), 0);
     },
     {"HOLVA.SYS: error: not a regular file but a FIFO: no run of HOLVA can start"}},
    {"TheModeFileAsAFifo",
     [](T&) {
       // The mode file is something other than a file here, not absent, so the warning that it is
       // missing must stay away.
       std::remove("HOLVA.MOD");
       ASSERT_EQ(mkfifo("HOLVA.MOD", 0600), 0);
     },
     {"HOLVA.MOD: error: not a regular file but a FIFO: every run of HOLVA stops as it opens it"},
     {"HOLVA.MOD: virhe: ei ole tavallinen tiedosto vaan nimetty putki (FIFO): jokainen HOLVA-ajo "
      "pysähtyy avatessaan sen"}},
#endif
};

// ValuesIn copies the rows, and the functions in them run only when their test does, after SetUp
// has laid the station.
INSTANTIATE_TEST_SUITE_P(Stations, WholeFindingsTest, ::testing::ValuesIn(kWholeFindings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace holva::setup
