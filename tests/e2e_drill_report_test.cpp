// The drill as the coordinator's tool: its JSON report valid against its
// schema and saying what the text report says, its HTML page opened in a
// real headless browser (Debian's Chromium), an outage rehearsed with
// --without, and a real network rehearsed from its stations' own files
// (laid out by holva-setup) with its weak points named first.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "drill/analysis/real_station.h"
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
const fs::path kSource = HOLVA_SOURCE_DIR;
// Whether the HTML page is opened in Chromium: everywhere but in the Debian
// package's build, which installs no browser (debian/rules).
constexpr bool kBrowser = HOLVA_TEST_BROWSER;

class DrillReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
    work_ = MakeTemporaryDirectory("holva-drill-report");
  }
  void TearDown() override { fs::remove_all(work_); }

  drill::ProcessResult Drill(std::vector<std::string> words, const std::string& name) {
    words.insert(words.begin(), {"--json", Path(name + ".json"), "--html", Path(name + ".html")});
    drill::ProcessResult result =
        drill::RunProcess(kTools + "/holva-drill", words, work_.string(), {});
    drill::WriteBytes(work_ / (name + ".txt"), result.output);
    return result;
  }
  // tests/drill_report_check.py on a report: what disagrees, or nothing.
  drill::ProcessResult Check(const std::vector<std::string>& words) {
    std::vector<std::string> all = {(kSource / "tests/drill_report_check.py").string()};
    all.insert(all.end(), words.begin(), words.end());
    return drill::RunProcess("/usr/bin/python3", all, work_.string(), {});
  }
  void ExpectReportsAgree(const std::string& name) {
    const drill::ProcessResult json =
        Check({"json", Path(name + ".json"), (kSource / "drill/report/report.schema.json").string(),
               Path(name + ".txt")});
    EXPECT_EQ(json.status, 0) << name << ": " << json.output << json.errors;
    // The rest of the test still runs; the test counts as skipped unless
    // something else fails.
    if (!kBrowser) GTEST_SKIP() << "the HTML page is not opened: HOLVA_TEST_BROWSER=OFF";
    // Every drill here lays its stations out in normal mode at code index 1.
    const drill::ProcessResult html =
        Check({"html", Path(name + ".html"), work_.string(), "HAM:1"});
    EXPECT_EQ(html.status, 0) << name << ": " << html.output << html.errors;
  }
  std::string Path(const std::string& name) const { return (work_ / name).string(); }

  fs::path work_;
};

TEST_F(DrillReportTest, TheReportsOfTheSampleAnOutageAndAHundredStationsAgreeWithTheText) {
  const struct {
    std::string name;
    std::vector<std::string> words;
    int status;
  } drills[] = {
      {"sample", {"sample"}, 0},
      {"outage",
       {"--without", "OH3RBB", "--without", "OH2RAA-OH8RFF", "sample", "readiness", "regional"},
       1},
      {"mesh", {"mesh:100:6", "readiness", "regional"}, 0},
      {"ordinary", {"--ordinary", "2", "sample"}, 0},
  };
  for (const auto& drill : drills) {
    const drill::ProcessResult run = Drill(drill.words, drill.name);
    ASSERT_EQ(run.status, drill.status) << drill.name << ": " << run.errors << run.output;
    ExpectReportsAgree(drill.name);
  }
}

// A local alarm that is never ended: the users' mail it set aside reaches
// no one, and every report says which station holds it.
TEST_F(DrillReportTest, UsersMailHeldToTheEndIsNamedInEveryReport) {
  drill::WriteBytes(work_ / "unended.txt", "command * A\ncommand OH2RAA B\n");
  const drill::ProcessResult run =
      Drill({"--ordinary", "1", "sample", Path("unended.txt")}, "unended");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("FAILED: OH2RAA still holds 1 users' messages set aside (MAIL.$$$)"),
            std::string::npos)
      << run.output;
  // The step's row keeps its station apart from an exercise's long path.
  EXPECT_NE(run.output.find("unended.txt:2 command OH2RAA B OH2RAA  1     0\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("  12 written, 11 carried, 1 held at the end, 0 waiting for their "
                            "station, 0 in an import file, 0 lost\n"),
            std::string::npos)
      << run.output;
  ExpectReportsAgree("unended");
}

// A station out and a link cut: the alarm does not reach the station
// behind the cut link, and the station out is left out of what "*" and
// "neighbours:" name.
TEST_F(DrillReportTest, WithoutShowsWhatAnOutageDoes) {
  const drill::ProcessResult run = Drill({"--without", "OH3RBB", "--without", "OH2RAA-OH8RFF",
                                          "sample", "readiness", "regional", "country"},
                                         "outage");
  EXPECT_EQ(run.status, 1);
  std::vector<std::string> failed;
  for (const std::string& line : drill::SplitLines(run.output)) {
    if (line.starts_with("FAILED: ")) failed.push_back(line);
  }
  EXPECT_EQ(failed, (std::vector<std::string>{
                        "FAILED: readiness:2: challenges out of step: OH2RAA-OH8RFF",
                        "FAILED: regional:3: mode RAVA expected: OH8RFF is HAM",
                        "FAILED: regional:4: challenges out of step: OH2RAA-OH8RFF",
                        "FAILED: regional:7: challenges out of step: OH2RAA-OH8RFF",
                    }))
      << run.output;
  for (const char* line :
       {"  10:00:00  OH3RBB  out for the drill (--without)",
        "  10:00:00  OH2RAA  link to OH8RFF cut (--without)",
        "sent: A to OH3RBB, A to OH8RFF (LINK CUT), A to OH6RDD\n", "  OH3RBB  DOWN          1 "}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
  // Its operator cannot be called on.
  drill::WriteBytes(work_ / "call-out.txt", "command OH3RBB A\n");
  const drill::ProcessResult named =
      Drill({"--without", "OH3RBB", "sample", Path("call-out.txt")}, "named");
  EXPECT_EQ(named.status, 1);
  EXPECT_NE(
      named.output.find("FAILED: " + Path("call-out.txt") + ":1: OH3RBB is out (--without)\n"),
      std::string::npos)
      << named.output;
  // Out until the first step is done, then back: what waited for it comes
  // within seconds, and once its own operator has given command A every
  // pair is in step, as at the real station that came back.
  drill::WriteBytes(work_ / "back.txt", "command * A\ncommand OH3RBB A\nexpect challenges\n");
  const drill::ProcessResult back =
      Drill({"--forward-after", "5", "--without", "OH3RBB:1", "sample", Path("back.txt")}, "back");
  EXPECT_EQ(back.status, 0) << back.output << back.errors;
  for (const char* line :
       {"  10:00:00  OH3RBB  out for the drill (--without)", "  10:01:14  OH3RBB  back (--without)",
        "[2 messages waited]", "  10:01:19  OH3RBB  server: challenge offer from OH2RAA",
        "  10:01:20  OH3RBB  server: challenge offer from OH5RCC",
        "  OH3RBB  HAM           1      no    -         0        OH2RAA ok, OH5RCC ok\n"}) {
    EXPECT_NE(back.output.find(line), std::string::npos) << line << "\n" << back.output;
  }
  for (const auto& [what, error] : std::map<std::string, std::string>{
           {"OH9XXX", "holva-drill: --without: no station OH9XXX\n"},
           {"OH9XXX:2", "holva-drill: --without: no station OH9XXX\n"},
           {"OH3RBB:0",
            "holva-drill: --without OH3RBB: needs a whole number of at least 1, "
            "not '0'\n"},
           {"OH2RAA-OH5RCC", "holva-drill: --without: no link OH2RAA-OH5RCC\n"}}) {
    const drill::ProcessResult refused = Drill({"--without", what, "sample"}, "refused");
    EXPECT_EQ(refused.status, 2) << what;
    EXPECT_TRUE(refused.errors.starts_with(error)) << refused.errors;
  }
}

// Each directed pair's challenge: what `from` sent `to`.
std::string Challenge(const std::string& from, const std::string& to) {
  const int base = (from[3] - 'A') * 5 + (to[3] - 'A') + 1;
  std::string positions;
  for (int k = 0; k < 5; ++k) positions += (k ? " " : "") + std::to_string(base + k * 7);
  return positions;
}

class RealNetworkTest : public DrillReportTest {
 protected:
  // A station as holva-setup makes it from its host's configuration, its
  // neighbour entries then given the challenges an exchange leaves.
  fs::path SetUpStation(const std::string& callsign, const std::vector<std::string>& neighbours,
                        const std::string& passwords) {
    const fs::path host = work_ / ("host-" + callsign);
    drill::WriteBytes(
        host / "conf/fbb.conf",
        "callsign = " + callsign + ".FIN.EU\nssid = 0\nsysop = " + callsign.substr(0, 3) +
            "SYS\ndata = " + (host / "data").string() + "\nconfig = " + (host / "conf").string() +
            "\nimport = " + (host / "mail/mail.in").string() + "\npg = " + (host / "pg").string() +
            "\n");
    drill::WriteBytes(host / "conf/forward.sys", "# LIST OF FORWARD SCRIPTS\n");
    drill::WriteBytes(host / "conf/bbs.sys", "# BBS forward partner list\n01 \n02 \n03 \n");
    drill::WriteBytes(host / "conf/reject.sys", "");
    fs::create_directories(host / "mail");
    fs::create_directories(host / "pg");
    fs::copy(kSource / "samples/station/data/normal", host / "data", fs::copy_options::recursive);
    fs::path station = work_ / callsign;
    std::vector<std::string> words = {"--fbb-conf", (host / "conf/fbb.conf").string(),
                                      "--station",  station.string(),
                                      "--holva",    kTools + "/holva"};
    if (!passwords.empty()) words.insert(words.end(), {"--passwords", passwords});
    for (const std::string& neighbour : neighbours)
      words.insert(words.end(), {"--neighbour", neighbour});
    const drill::ProcessResult setup =
        drill::RunProcess(kTools + "/holva-setup", words, work_.string(), {});
    EXPECT_EQ(setup.status, 0) << callsign << ": " << setup.errors;
    GiveChallenges(station / "HOLVA.SYS", callsign, neighbours);
    return station;
  }
  // Five stations: OH2EEE lists OH2BBB, which does not list it back;
  // OH2CCC holds another challenge from OH2BBB than OH2BBB sent; OH2EEE has
  // a password file of its own (the rest share the one made at passwords);
  // OH2CCC stands between OH2DDD and the rest.
  std::vector<fs::path> SetUpTheFiveStations(const std::string& passwords) {
    EXPECT_EQ(drill::RunProcess(kTools + "/holva-keygen", {passwords}, work_.string(), {}).status,
              0);
    held_[{"OH2BBB", "OH2CCC"}] = "9 9 9 9 9";
    return {
        SetUpStation("OH2AAA", {"OH2BBB", "OH2CCC"}, passwords),
        SetUpStation("OH2BBB", {"OH2AAA", "OH2CCC"}, passwords),
        SetUpStation("OH2CCC", {"OH2AAA", "OH2BBB", "OH2DDD"}, passwords),
        SetUpStation("OH2DDD", {"OH2CCC", "OH2EEE"}, passwords),
        SetUpStation("OH2EEE", {"OH2DDD", "OH2BBB"}, ""),
    };
  }
  void GiveChallenges(const fs::path& config, const std::string& callsign,
                      const std::vector<std::string>& neighbours) {
    std::string text;
    for (const std::string& line : drill::SplitLines(drill::ReadBytes(config))) {
      std::string written = line;
      for (const std::string& n : neighbours) {
        if (line.starts_with(n + " ") || line == n) {
          written = NeighbourLine(
              n, held_.count({n, callsign}) ? held_[{n, callsign}] : Challenge(n, callsign),
              Challenge(callsign, n));
        }
      }
      text += written + "\r\n";
    }
    drill::WriteBytes(config, text);
  }
  std::map<std::pair<std::string, std::string>, std::string>
      held_;  // (sender, holder): not what was sent
};

// Five stations: OH2EEE lists OH2BBB, which does not list it back;
// OH2CCC holds another challenge from OH2BBB than OH2BBB sent; OH2EEE has
// a password file of its own; OH2CCC stands between OH2DDD and the rest.
TEST_F(RealNetworkTest, TheStationsOwnFilesAreRehearsedAndTheirWeakPointsNamed) {
  const std::string passwords = Path("SALA.SAN");
  const std::vector<fs::path> stations = SetUpTheFiveStations(passwords);
  std::map<fs::path, std::string> before;
  for (const fs::path& station : stations) {
    for (const auto& file : fs::recursive_directory_iterator(station)) {
      if (file.is_regular_file()) before[file.path()] = drill::ReadBytes(file.path());
    }
  }
  // Four stations named one by one, the fifth from a list file.
  drill::WriteBytes(work_ / "more.list", "# the far end\nOH2EEE\n");
  std::vector<std::string> words;
  for (int i = 0; i < 4; ++i) words.insert(words.end(), {"--stations", stations[i].string()});
  words.insert(words.end(), {"--stations", Path("more.list")});
  const drill::ProcessResult run = Drill(words, "real");
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_TRUE(run.output.starts_with(
      "Before the exercise\n"
      "  one-sided link: OH2EEE lists OH2BBB, OH2BBB does not list OH2EEE\n"
      "  out of step: OH2BBB sent OH2CCC " +
      Challenge("OH2BBB", "OH2CCC") +
      ", OH2CCC holds 9 9 9 9 9\n"
      "  another password file: OH2EEE (not OH2AAA's)\n"
      "  the country-wide flood from OH2AAA cannot reach: OH2EEE\n"
      "  losing station OH2AAA splits the rest into: OH2BBB; and OH2CCC, OH2DDD\n"
      "  losing station OH2CCC cuts off: OH2DDD\n"
      "  losing link OH2AAA-OH2BBB cuts off: OH2BBB\n"
      "  losing link OH2AAA-OH2CCC cuts off: OH2CCC, OH2DDD\n"
      "  losing link OH2CCC-OH2DDD cuts off: OH2DDD\n"
      "Timeline\n"))
      << run.output;
  // Command A sets every pair in step, but the flood stops where the
  // password file changes, as the report said it would.
  std::vector<std::string> failed;
  for (const std::string& line : drill::SplitLines(run.output)) {
    if (line.starts_with("FAILED: ")) failed.push_back(line);
  }
  EXPECT_EQ(failed,
            (std::vector<std::string>{
                "FAILED: sample:12: mode RAVA expected: OH2EEE is HAM",
                "FAILED: sample:13: code indexes differ: OH2AAA=2 OH2BBB=2 OH2CCC=2 OH2DDD=2 "
                "OH2EEE=1",
                "FAILED: sample:16: code indexes differ: OH2AAA=3 OH2BBB=3 OH2CCC=3 OH2DDD=3 "
                "OH2EEE=1"}))
      << run.output;
  ExpectReportsAgree("real");
  for (const auto& [path, bytes] : before) {
    EXPECT_EQ(drill::ReadBytes(path), bytes) << path << ": the real station is only read";
  }
}

// The text from the line `first` up to the line `next` (or the end).
std::string Section(const std::string& text, const std::string& first, const std::string& next) {
  const std::size_t start = text.find(first + "\n");
  if (start == std::string::npos) return "(no " + first + ")";
  const std::size_t end = next.empty() ? std::string::npos : text.find("\n" + next + "\n", start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// The coordinator with only the stations' readiness reports and the
// network's password file sees what --stations shows from the stations'
// directories: the same weak points, the same rehearsal, the same table.
// The reports hold nothing of any station's password file but its
// fingerprint: not a secret line, not a code word, not twelve characters
// of one in a row.
TEST_F(RealNetworkTest, TheStationsReportsRebuildTheNetworkAsTheirDirectoriesDo) {
  const std::string passwords = Path("SALA.SAN");
  const std::vector<fs::path> stations = SetUpTheFiveStations(passwords);
  std::vector<std::string> words;
  for (const fs::path& station : stations) {
    const drill::ProcessResult report = drill::RunProcess(
        kTools + "/holva-check", {"--report", station.string()}, work_.string(), {});
    ASSERT_EQ(report.status, 0) << report.errors;
    EXPECT_TRUE(report.output.starts_with(
        "HOLVA readiness report 1\nstation: " + station.filename().string() + "\n"))
        << report.output;
    drill::WriteBytes(work_ / "reports" / (station.filename().string() + ".txt"), report.output);
    words.insert(words.end(), {"--stations", station.string()});
    const std::vector<std::string> settings =
        drill::ConfigurationLines(drill::ReadBytes(station / "HOLVA.SYS"));
    ASSERT_GE(settings.size(), 3u);
    const std::vector<std::string> secrets =
        drill::ConfigurationLines(drill::ReadBytes(station / settings[2]));
    ASSERT_GE(secrets.size(), 8u);
    for (std::size_t line = 0; line < 8; ++line) {
      ASSERT_GE(secrets[line].size(), 77u);
      for (std::size_t at = 0; at + 12 <= secrets[line].size(); ++at) {
        EXPECT_EQ(report.output.find(secrets[line].substr(at, 12)), std::string::npos)
            << station << ": password file line " << line + 1 << " at " << at << "\n"
            << report.output;
      }
    }
  }
  const drill::ProcessResult fromDirectories = Drill(words, "directories");
  const drill::ProcessResult fromReports =
      Drill({"--reports", Path("reports"), "--passwords", passwords}, "reports");
  EXPECT_EQ(fromReports.status, fromDirectories.status) << fromReports.errors;
  EXPECT_EQ(Section(fromReports.output, "Before the exercise", "Timeline"),
            Section(fromDirectories.output, "Before the exercise", "Timeline"));
  EXPECT_EQ(Section(fromReports.output, "Stations", ""),
            Section(fromDirectories.output, "Stations", ""));
  EXPECT_NE(Section(fromReports.output, "Before the exercise", "Timeline")
                .find("  another password file: OH2EEE (not OH2AAA's)\n"),
            std::string::npos)
      << fromReports.output;
  // What the reports themselves say comes first: OH2EEE's fingerprint is
  // not that of the coordinator's file.
  EXPECT_TRUE(fromReports.output.starts_with("The reports (against " + passwords + ")\n"))
      << fromReports.output;
  EXPECT_NE(fromReports.output.find("  another password file: OH2EEE's report at " +
                                    Path("reports/OH2EEE.txt") + ":1, made "),
            std::string::npos)
      << fromReports.output;
  ExpectReportsAgree("reports");
}

}  // namespace
}  // namespace holva::testing
