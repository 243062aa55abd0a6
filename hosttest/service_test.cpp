// The host's service: fbb-holva-host keeps the host's own housekeeping for
// each exit status the host gives, and restarts the host when HOLVA's
// restart command (fbb-holva-restart) asks, for a host run by a user
// without rights beyond its tree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hosttest/fbb_host.h"

namespace holva::hosttest {
namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = fs::path(HOLVA_SOURCE_DIR) / "packaging";

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text, bool executable = false) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  if (executable) fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

// The host's housekeeping directories, each with a script that notes its
// name and the configuration it ran with.
void WriteHousekeeping(const fs::path& libdir, const fs::path& notes) {
  for (const char* kind : {"maintenance", "rerun", "sig_segv", "error_return", "end_session",
                           "stop_system", "reset"}) {
    WriteText(
        libdir / "script" / kind / "10_note",
        std::string("#!/bin/sh\necho \"") + kind + " $FBBCONF\" >> '" + notes.string() + "'\n",
        true);
  }
}

// A stand-in for the host that ends with the statuses in `statuses` in turn,
// then runs until it is stopped.
class StandInHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/holva-service-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    WriteHousekeeping(root_ / "lib", root_ / "housekeeping");
    WriteText(root_ / "INIT.SRV", "data = " + root_.string() + "\nimport = " + root_.string() +
                                      "/mail.in\nsysop = OH2SYS\n");
    WriteText(root_ / "xfbbd",
              "#!/bin/sh\nn=$(( $(cat '" + root_.string() +
                  "/runs' 2>/dev/null || echo 0) + 1 ))\n"
                  "echo $n > '" +
                  root_.string() +
                  "/runs'\n"
                  "status=$(sed -n \"${n}p\" '" +
                  root_.string() +
                  "/statuses')\n"
                  "[ -n \"$status\" ] && exit \"$status\"\nexec sleep 300\n",
              true);
  }
  void TearDown() override {
    if (keeper_ > 0) {
      kill(keeper_, SIGKILL);
      waitpid(keeper_, nullptr, 0);
    }
    Run("pkill -KILL -f '" + root_.string() + "/xfbbd' 2>/dev/null");
    fs::remove_all(root_);
  }
  static int Run(const std::string& command) { return std::system(command.c_str()); }

  void Start(const std::string& statuses) {
    WriteText(root_ / "statuses", statuses);
    keeper_ = fork();
    if (keeper_ == 0) {
      setenv("FBBCONF", (root_ / "INIT.SRV").c_str(), 1);
      setenv("XFBBD", (root_ / "xfbbd").c_str(), 1);
      setenv("FBB_LIBDIR", (root_ / "lib").c_str(), 1);
      const std::string log = (root_ / "service.log").string();
      if (!freopen(log.c_str(), "a", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(127);
      const std::string program = (kPackaging / "fbb-holva-host").string();
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // The keeper's exit status once it ended by itself, or -1.
  int EndedWith(int timeoutMilliseconds) {
    int status = 0;
    const bool ended =
        WaitFor([&] { return waitpid(keeper_, &status, WNOHANG) == keeper_; }, timeoutMilliseconds);
    if (!ended) return -1;
    keeper_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int Runs() const { return std::atoi(ReadText(root_ / "runs").c_str()); }
  std::string Housekeeping() const { return ReadText(root_ / "housekeeping"); }

  fs::path root_;
  pid_t keeper_ = 0;
};

struct StatusCase {
  const char* statuses;      // what the host ends with, in turn
  const char* housekeeping;  // the scripts run, in order
  bool ends;                 // the service ends by itself after the last
};

TEST_F(StandInHostTest, EveryExitStatusOfTheHostGetsItsHousekeepingWithTheStationsConfiguration) {
  const std::string conf = (root_ / "INIT.SRV").string();
  const StatusCase cases[] = {
      {"3\n", "maintenance", false},
      {"2\n5\n9\n", "rerun\nsig_segv\nerror_return", false},
      {"3\n1\n", "maintenance\nend_session", true},
      {"4\n", "stop_system", true},
      {"6\n", "reset", true},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.statuses);
    fs::remove(root_ / "runs");
    fs::remove(root_ / "housekeeping");
    Start(c.statuses);
    std::string expected;
    std::istringstream kinds(c.housekeeping);
    for (std::string kind; std::getline(kinds, kind);) expected += kind + " " + conf + "\n";
    const int starts =
        static_cast<int>(std::count(c.statuses, c.statuses + std::strlen(c.statuses), '\n'));
    if (c.ends) {
      EXPECT_EQ(EndedWith(20000), 0);
      EXPECT_EQ(Runs(), starts);
    } else {
      // The host runs again after each status, the last time until stopped.
      ASSERT_TRUE(WaitFor([&] { return Runs() == starts + 1; }, 20000))
          << ReadText(root_ / "service.log");
      kill(keeper_, SIGTERM);
      EXPECT_EQ(EndedWith(20000), 0) << "a sysop's stop ends the service: no restart";
      expected += "end_session " + conf + "\n";
    }
    EXPECT_EQ(Housekeeping(), expected);
  }
  // A crash tells the sysop in the host's import file.
  EXPECT_NE(ReadText(root_ / "mail.in").find("SP OH2SYS\nSegmentation error\n"), std::string::npos);
}

TEST_F(StandInHostTest, ASighupRestartsTheHostWithNoHousekeeping) {
  Start("");
  ASSERT_TRUE(WaitFor([&] { return Runs() == 1; }, 20000));
  kill(keeper_, SIGHUP);
  ASSERT_TRUE(WaitFor([&] { return Runs() == 2; }, 20000)) << ReadText(root_ / "service.log");
  EXPECT_EQ(Housekeeping(), "");
  kill(keeper_, SIGTERM);
  EXPECT_EQ(EndedWith(20000), 0);
}

TEST_F(StandInHostTest, TheServiceRefusesAConfigurationItCannotRead) {
  keeper_ = fork();
  if (keeper_ == 0) {
    setenv("FBBCONF", (root_ / "missing/INIT.SRV").c_str(), 1);
    const std::string log = (root_ / "service.log").string();
    if (!freopen(log.c_str(), "a", stderr)) _exit(127);
    const std::string program = (kPackaging / "fbb-holva-host").string();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(EndedWith(10000), 78);
  EXPECT_NE(ReadText(root_ / "service.log").find("FBBCONF names no readable host configuration"),
            std::string::npos);
}

}  // namespace
}  // namespace holva::hosttest
