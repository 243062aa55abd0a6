// The station's tools say a wrong word in words before they do any work:
// holva-drill's numbers, its report files that could not be written and its
// --version; holva-log's dates that the calendar does not have and the
// files that are no regular file. Each case's first line of standard error,
// its exit status, and that nothing was made or run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/version.h"
#include "drill/network/files.h"
#include "drill/network/process.h"
#include "target_system.h"
#include "temporary_directory.h"

namespace holva::testing {
namespace {

namespace fs = std::filesystem;

const std::string kTools = HOLVA_TOOLS_DIR;

// Each test gets a directory of its own, in which the tools run and where they leave whatever they
// make, so a stray file can be seen and nothing passes from one test to the next.
class UsageErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = MakeTemporaryDirectory("holva-usage"); }
  void TearDown() override {
    // A directory without the owner's write permission would keep its entries from being removed,
    // so the permission is given back first. Tests that never made "closed" get an error here,
    // which goes into ignored_ instead of being thrown.
    fs::permissions(work_ / "closed", fs::perms::owner_all, fs::perm_options::add, ignored_);
    fs::remove_all(work_);
  }
  drill::ProcessResult Tool(const std::string& name, const std::vector<std::string>& words,
                            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return drill::RunProcess(kTools + "/" + name, words, work_.string(), env);
  }
  std::string Path(const std::string& name) const { return (work_ / name).string(); }

  fs::path work_;
  std::error_code ignored_;
};

// The line end is kept. Text without one gives an empty string, because npos + 1 wraps round to 0:
// "ab\ncd" gives "ab\n", but "ab" gives "". An unfinished message therefore never equals an
// expected line.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST_F(UsageErrorsTest, TheDrillSaysAWrongWordBeforeItLaysOutAnything) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  fs::create_directories(work_ / "tmp");
  fs::create_directories(work_ / "closed");
  fs::create_directories(work_ / "a-directory");
  // The permissions are replaced, not added to: the directory can still be listed and entered, so
  // only the missing write permission is left as a reason to refuse closed/r.html.
  fs::permissions(work_ / "closed", fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = geteuid() == 0;  // root writes in a directory closed to it
  const struct {
    std::vector<std::string> words;
    // An empty text marks a case that cannot be tried by this user, and the loop passes over it.
    std::string error;
  } cases[] = {
      {{"-j", "abc", "sample"}, "holva-drill: -j needs a whole number of at least 1, not 'abc'\n"},
      {{"-j", "0", "sample"}, "holva-drill: -j needs a whole number of at least 1, not '0'\n"},
      {{"-j", "4x", "sample"}, "holva-drill: -j needs a whole number of at least 1, not '4x'\n"},
      {{"-j", "-3", "sample"}, "holva-drill: -j needs a whole number of at least 1, not '-3'\n"},
      {{"-j", "99999999999999999999", "sample"},
       "holva-drill: -j needs a whole number of at least 1, not '99999999999999999999'\n"},
      {{"-j", "5000", "sample"}, "holva-drill: -j needs a number of at most 4096, not '5000'\n"},
      {{"--jobs", "", "sample"}, "holva-drill: -j needs a whole number of at least 1, not ''\n"},
      {{"--seed", "one", "sample"},
       "holva-drill: --seed needs a whole number of at least 0, not 'one'\n"},
      {{"--forward-period", "0", "sample"},
       "holva-drill: --forward-period needs a whole number of at least 1, not '0'\n"},
      {{"--forward-after", "soon", "sample"},
       "holva-drill: --forward-after needs a whole number of at least 0, not 'soon'\n"},
      {{"-j"}, "holva-drill: -j needs a value\n"},
      {{"--bogus", "sample"}, "holva-drill: unknown option --bogus\n"},
      {{"--json", "/nonexistent/x.json", "sample"},
       "holva-drill: --json /nonexistent/x.json: is in no directory that exists\n"},
      {{"--html", Path("a-directory"), "sample"},
       "holva-drill: --html " + Path("a-directory") + ": is a directory\n"},
      {{"--json", Path("r.json"), "--html", Path("closed/r.html"), "sample"},
       root ? ""
            : "holva-drill: --html " + Path("closed/r.html") +
                  ": cannot be made: its directory is not writable\n"},
  };
  // The drill's temporary files are led into a directory that starts empty, so anything left
  // behind shows up in the loop below.
  const std::vector<std::pair<std::string, std::string>> env = {{"TMPDIR", Path("tmp")}};
  for (const auto& c : cases) {
    if (c.error.empty()) continue;
    const drill::ProcessResult run = Tool("holva-drill", c.words, env);
    EXPECT_EQ(run.status, 2) << c.words[0] << " " << c.words[1];
    EXPECT_EQ(FirstLine(run.errors), c.error);
    // The line end before "usage" makes the usage text start a line of its own after the message,
    // never the first line.
    EXPECT_TRUE(run.errors.find("\nusage: holva-drill ") != std::string::npos) << run.errors;
    EXPECT_EQ(run.output, "") << "the drill ran before it refused " << c.error;
    EXPECT_TRUE(fs::is_empty(work_ / "tmp")) << c.error << " left a work directory";
    // In the last case the --json path is good and only --html is refused, so this shows that no
    // report is made before both have been checked.
    EXPECT_FALSE(fs::exists(work_ / "r.json")) << c.error;
  }
}

TEST_F(UsageErrorsTest, TheDrillAnswersVersionAsTheOtherProgramsDo) {
  HOLVA_LINUX_ONLY("holva-drill is built for Linux only");
  for (const std::string tool : {"holva", "holva-drill"}) {
    const drill::ProcessResult version = Tool(tool, {"--version"});
    EXPECT_EQ(version.status, 0) << tool;
    // Both programs are held to the same constant, and the whole output is compared, so one line
    // with name and version is all they may print.
    EXPECT_EQ(version.output, tool + " " + std::string(kHolvaVersion) + "\n");
    EXPECT_EQ(version.errors, "") << tool;
  }
}

TEST_F(UsageErrorsTest, TheLogRefusesADayTheCalendarHasNotAndAFileThatIsNoRegularFile) {
  drill::WriteBytes(work_ / "HOLVA.LOG", "28.02.2026 09:07  a line\r\n");
  const std::string dateError = "holva-log: not a day of the calendar (DD.MM.YYYY or YYYY-MM-DD): ";
  // 2026 is no leap year and April has 30 days; the other two are a day zero and a word. Both ways
  // of writing a date are tried.
  for (const char* date : {"31.02.2026", "29.02.2026", "2026-04-31", "00.01.2026", "yesterday"}) {
    const drill::ProcessResult log = Tool("holva-log", {"--since", date});
    EXPECT_EQ(log.status, 64) << date;
    // The whole of standard error is compared, so the message must stand alone, with no usage text
    // after it as the drill has.
    EXPECT_EQ(log.errors, ToolText(dateError + date + "\n"));
    EXPECT_EQ(log.output, "") << date;
  }
  // 2024 is a leap year, so the same day and month are accepted here. The log's one line is from
  // 2026, later than that, and must be printed.
  const drill::ProcessResult leap = Tool("holva-log", {"--since", "29.02.2024"});
  EXPECT_EQ(leap.status, 0) << leap.errors;
  EXPECT_EQ(leap.output, ToolText("28.02.2026 09:07  a line\n"));
  if (kWindowsPrograms) return;  // no devices, FIFOs or modes as Linux has them
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here; /dev/zero
  // never ends. A tool that read either instead of looking at its type first would hang the test.
  ASSERT_EQ(mkfifo((work_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(work_ / "a-directory");
  const struct {
    std::string path, error;
  } files[] = {
      {"/dev/zero",
       "holva-log: cannot read /dev/zero: is a character device, not a regular file\n"},
      {Path("fifo"),
       "holva-log: cannot read " + Path("fifo") + ": is a FIFO, not a regular file\n"},
      {Path("a-directory"), "holva-log: cannot read " + Path("a-directory") + ": is a directory\n"},
  };
  for (const auto& f : files) {
    const drill::ProcessResult log = Tool("holva-log", {f.path});
    EXPECT_EQ(log.status, 1) << f.path;
    EXPECT_EQ(log.errors, f.error);
    EXPECT_EQ(log.output, "") << f.path;
  }
}

}  // namespace
}  // namespace holva::testing
