// The station's tools on files that someone else wrote: the host's user
// can write a station's HOLVA.SYS and the radio writes into its lines and
// its event log, while the sysop runs the tools, the drill often as root.
// The drill writes nothing outside its work directory whatever a network
// file or a station's files name, and no byte of theirs reaches the sysop's
// terminal as a control from holva-check, holva-log or holva-drill.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "drill/network/files.h"
#include "drill/network/mail.h"
#include "drill/network/process.h"
#include "target_system.h"
#include "temporary_directory.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTools = HOLVA_TOOLS_DIR;
const fs::path kSample = fs::path(HOLVA_SOURCE_DIR) / "samples/station";

using Environment = std::vector<std::pair<std::string, std::string>>;
const Environment kUtf8 = {{"LC_ALL", "C.UTF-8"}};
const Environment kAscii = {{"LC_ALL", "C"}};

// What a terminal would act on in `output`: a control byte but the line
// end (LF, CR LF), DEL, and on a UTF-8 terminal a C1 control (U+0080 to U+009F) or a
// byte that is no part of a UTF-8 character; on an ASCII one (LC_ALL=C,
// where an 8-bit terminal takes 0x80 to 0x9F for controls) any byte from
// 0x80 up. Empty when there is none.
std::string ControlsIn(const std::string& output, bool utf8) {
  for (std::size_t i = 0; i < output.size(); ++i) {
    const auto byte = static_cast<unsigned char>(output[i]);
    std::string where = "byte " + std::to_string(byte) + " at " + std::to_string(i);
    if (byte == '\n' || (byte >= 0x20 && byte < 0x7F)) continue;
    if (byte == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    if (byte < 0x80 || !utf8) return where;
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > output.size()) return where;
    char32_t code = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(output[i + k]);
      if ((next & 0xC0) != 0x80) return where;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < 0xA0) return where + ": C1 as UTF-8";
    i += length - 1;
  }
  return "";
}

class HostileStationFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = MakeTemporaryDirectory("holva-hostile-files"); }
  void TearDown() override { fs::remove_all(work_); }
  drill::ProcessResult Tool(const std::string& name, const std::vector<std::string>& words,
                            const Environment& environment = kUtf8) {
    return drill::RunProcess(kTools + "/" + name, words, work_.string(), environment);
  }
  // The sample station as a sysop copies it, its HOLVA.SYS with `from`
  // replaced by `to`.
  fs::path SampleWith(const std::string& name, const std::string& from, const std::string& to) {
    fs::path copy = work_ / name;
    fs::copy(kSample, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    chmod((copy / "SALA.SAN").c_str(), 0600);
    std::string config = drill::ReadBytes(copy / "HOLVA.SYS");
    const std::size_t at = config.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) config.replace(at, from.size(), to);
    drill::WriteBytes(copy / "HOLVA.SYS", config);
    return copy;
  }
  // Every path under the test's directory, to tell what a run made.
  std::set<fs::path> Tree() const {
    std::set<fs::path> paths;
    for (const auto& entry : fs::recursive_directory_iterator(work_)) paths.insert(entry.path());
    return paths;
  }
  fs::path work_;
};

// A drill refused for what a file names: the usage status, a line that
// says what was refused and why, and nothing made or removed anywhere, not
// even the work directory made (two levels below the test's, so that
// "../../" stays in it). What a run made is removed for the next case.
void ExpectRefusedWithNothingWritten(const drill::ProcessResult& run, const std::string& line,
                                     const std::set<fs::path>& before,
                                     const std::set<fs::path>& after, const std::string& what) {
  EXPECT_EQ(run.status, 2) << what << ": " << run.output << run.errors;
  EXPECT_NE(run.errors.find(line), std::string::npos) << what << ": " << run.errors;
  EXPECT_EQ(ControlsIn(run.errors, true), "") << what << ": " << run.errors;
  std::vector<fs::path> made;
  for (const fs::path& path : after) {
    if (!before.count(path)) made.push_back(path);
  }
  EXPECT_EQ(made, std::vector<fs::path>{}) << what << ": the drill wrote files";
  for (const fs::path& path : made) fs::remove_all(path);
  std::vector<fs::path> lost;
  for (const fs::path& path : before) {
    if (!after.count(path)) lost.push_back(path);
  }
  EXPECT_EQ(lost, std::vector<fs::path>{}) << what << ": the drill removed files";
}

// A station of a network file is laid out under its name: a name that is
// a path would be laid out there and left behind. An absolute one has six
// characters at most, so it lies in /tmp, and is removed if made. The file
// that a broken station lacks (missing=) is removed from its directory.
TEST_F(HostileStationFilesTest, ADrillNetworkFileThatNamesAPathIsAUsageError) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  std::string absolute = "/tmp/Z";
  for (char c = 'A'; fs::exists(absolute) && c <= 'Z'; ++c) absolute.back() = c;
  ASSERT_FALSE(fs::exists(absolute)) << "no free name in /tmp";
  const std::string work = (work_ / "a/b/work").string();
  drill::WriteBytes(work_ / "nothing.exercise", "# only the layout\n");
  drill::WriteBytes(work_ / "a/victim", "a file of someone's\n");
  const struct {
    std::string network, refused;
  } cases[] = {
      {"station " + absolute + "\n",
       "holva-drill: network line 1: the station '" + absolute +
           "' is not a callsign of 1 to 6 "
           "letters and digits: the drill lays out each station in its work directory under its "
           "callsign\n"},
      {"station OH2RAA\nstation ../Q9\nlink OH2RAA ../Q9\n",
       "network line 2: the station '../Q9' is not a callsign"},
      {"station ../../\n", "network line 1: the station '../../' is not a callsign"},
      {"station OH\x1b[2J\n", "network line 1: the station 'OH?[2J' is not a callsign"},
      // A broken station's missing file, which the layout removes.
      {"station OH2RAA missing=../../../victim\n",
       "network line 1: 'missing=../../../victim' names no file of the station's directory"},
  };
  for (const auto& c : cases) {
    drill::WriteBytes(work_ / "hostile.net", c.network);
    const std::set<fs::path> before = Tree();
    const drill::ProcessResult run =
        Tool("holva-drill", {"--quiet", "--work", work, (work_ / "hostile.net").string(),
                             (work_ / "nothing.exercise").string()});
    const bool madeAbsolute = fs::exists(absolute);
    if (madeAbsolute) fs::remove_all(absolute);
    EXPECT_FALSE(madeAbsolute) << c.network << ": the drill laid out " << absolute;
    ExpectRefusedWithNothingWritten(run, c.refused, before, Tree(), c.network);
  }
}

// --station makes a simulated station of each neighbour of the real one,
// and --stations lays out each real station under its own callsign: a
// HOLVA.SYS that names a path there would choose where the drill writes.
TEST_F(HostileStationFilesTest, AStationWhoseFilesNameAPathIsRefused) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  const std::string work = (work_ / "a/b/work").string();
  const std::string entry = "OH3RBB 7 61 3 40 12   12 5 77 3 40\r\n";
  const std::string absolute = (work_ / "outside/OH2RAA").string();
  const struct {
    std::string option, from, to, refused;
  } cases[] = {
      {"--station", entry, "../../ 7 61 3 40 12   12 5 77 3 40\r\n",
       "HOLVA.SYS:28: the neighbour '../../' is not a callsign of 1 to 6 letters and digits"},
      {"--station", entry, "OH\x1b[2J\x01 7 61 3 40 12   12 5 77 3 40\r\n",
       "HOLVA.SYS:28: the neighbour 'OH?[2J' is not a callsign"},
      {"--station", "\r\nOH2RAA\r\n", "\r\n../OH2\r\n",
       "HOLVA.SYS: the station's own callsign '../OH2' is not a callsign"},
      {"--stations", "\r\nOH2RAA\r\n", "\r\n" + absolute + "\r\n",
       "HOLVA.SYS: the station's own callsign '" + absolute + "' is not a callsign"},
      {"--stations", "\r\nOH2RAA\r\n", "\r\n../../OH2RAA\r\n",
       "HOLVA.SYS: the station's own callsign '../../OH2RAA' is not a callsign"},
      {"--stations", "\r\nOH2RAA\r\n", "\r\nOH2RAAXYZ\r\n",
       "HOLVA.SYS: the station's own callsign 'OH2RAAXYZ' is not a callsign"},
      {"--stations", "\r\nOH2RAA\r\n", "\r\nOH\x1b[2J\x01\r\n",
       "HOLVA.SYS: the station's own callsign 'OH?[2J?' is not a callsign"},
  };
  for (const auto& c : cases) {
    const fs::path station = SampleWith("station", c.from, c.to);
    const std::set<fs::path> before = Tree();
    const drill::ProcessResult run =
        Tool("holva-drill", {"--quiet", "--work", work, c.option, station.string(), "readiness"});
    ExpectRefusedWithNothingWritten(run, c.refused, before, Tree(), c.option + " " + c.to);
    fs::remove_all(station);
  }
}

// The first line of holva-check names the station by its callsign as
// HOLVA.SYS holds it, which can be anything.
TEST_F(HostileStationFilesTest, HolvaCheckShowsTheCallsignsControlBytesAsQuestionMarks) {
  const fs::path station =
      SampleWith("station", "\r\nOH2RAA\r\n", std::string("\r\nOH\x1b[2J\x07\0\x9B\r\n", 12));
  const std::string summary =
      ": normal mode (HAM), code index 1, challenges exchanged both ways with 2 of 2 "
      "neighbours\n" +
      CheckedAsTheOwner() + "no findings\n";
  if (kWindowsPrograms) {
    // A Windows console in its OEM code page shows 0x9B as the ¢ it is.
    EXPECT_EQ(Tool("holva-check", {station.string()}).output, ToolText("OH?[2J??\x9B" + summary));
    return;
  }
  for (const auto& [environment, shown] :
       {std::pair{kUtf8, "OH?[2J??\u00A2"}, std::pair{kAscii, "OH?[2J???"}}) {
    const drill::ProcessResult check = Tool("holva-check", {station.string()}, environment);
    EXPECT_EQ(check.output, ToolText(shown + summary)) << environment.front().second;
    EXPECT_EQ(ControlsIn(check.output, environment == kUtf8), "") << check.output;
  }
}

// The event log quotes what came over the radio; 0x9B is the code page 437
// letter ¢ on a UTF-8 terminal and a "?" on an ASCII one, where an 8-bit
// terminal would take it for CSI.
TEST_F(HostileStationFilesTest, HolvaLogShowsNoRadioByteAsAControlInAnyLocale) {
  HOLVA_LINUX_ONLY("a Windows console shows code page 437 as it stands");
  drill::WriteBytes(work_ / "HOLVA.LOG",
                    "05.03.1995 09:07  OH2\x9B"
                    "2J\x1b[2J\x07 V\x8E\x8ER\x8E \x84\x94\r\n");
  const struct {
    Environment environment;
    std::string shown;
  } cases[] = {
      {kUtf8, "05.03.1995 09:07  OH2¢2J?[2J? VÄÄRÄ äö\n"},
      {kAscii, "05.03.1995 09:07  OH2?2J?[2J? V??R? ??\n"},
  };
  for (const auto& c : cases) {
    const drill::ProcessResult log = Tool("holva-log", {}, c.environment);
    EXPECT_EQ(log.output, c.shown) << c.environment.front().second;
    EXPECT_EQ(ControlsIn(log.output, c.environment.front().second == "C.UTF-8"), "");
  }
}

// The drill's text report quotes the rehearsed stations' files: here a
// pending-station line whose callsign holds ESC, SOH and 0x9B, which the
// station table shows.
TEST_F(HostileStationFilesTest, TheDrillsReportShowsNoControlByteOfAStationsFiles) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  const std::string last = "OH5RC  44 2 19 8 70   3 3 60 21 9\r\n";
  const fs::path station =
      SampleWith("station", last, last + "#OH\x1b[2J\x01\x9B 1 2 3 4 5   UUSI ASEMA ! \r\n");
  for (const auto& [environment, pending] :
       {std::pair{kUtf8, "OH?[2J?\u00A2"}, std::pair{kAscii, "OH?[2J??"}}) {
    const drill::ProcessResult run =
        Tool("holva-drill", {"--transcript", "--stations", station.string()}, environment);
    EXPECT_NE(run.output.find("\n  OH2RAA  "), std::string::npos) << run.output << run.errors;
    EXPECT_NE(run.output.find(std::string(" ") + pending + " "), std::string::npos) << run.output;
    EXPECT_EQ(ControlsIn(run.output, environment == kUtf8), "") << run.output;
    EXPECT_EQ(ControlsIn(run.errors, environment == kUtf8), "") << run.errors;
  }
}

// A real station's password file has comment lines (the sample's, one
// that holva-keygen --comment wrote): the drill reads its code index as
// HOLVA does, and no secret line or code word of it reaches the text or
// the JSON report.
TEST_F(HostileStationFilesTest, TheDrillShowsNoSecretOfAStationsPasswordFile) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  const fs::path station = SampleWith("station", "OH2RAA", "OH2RAA");
  const fs::path json = work_ / "report.json";
  const drill::ProcessResult run =
      Tool("holva-drill", {"--stations", station.string(), "--json", json.string()});
  // One station alone: its neighbours are not rehearsed, so the drill's
  // checks fail (status 1), but it reports.
  ASSERT_TRUE(run.status == 0 || run.status == 1) << run.output << run.errors;
  ASSERT_TRUE(fs::exists(json)) << run.errors;
  const std::string shown = run.output + run.errors + drill::ReadBytes(json);
  std::vector<std::string> secrets;
  for (const std::string& line : drill::SplitLines(drill::ReadBytes(station / "SALA.SAN"))) {
    if (line.size() >= 77) secrets.push_back(line);
  }
  ASSERT_EQ(secrets.size(), 8u);
  for (const std::string& secret : secrets) {
    EXPECT_EQ(shown.find(secret.substr(0, 20)), std::string::npos) << secret;
  }
  EXPECT_NE(run.output.find("\n  OH2RAA  "), std::string::npos) << run.output;
}

}  // namespace
}  // namespace holva::testing
