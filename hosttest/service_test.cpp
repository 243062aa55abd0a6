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
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "drill/exercise/operator.h"
#include "hosttest/fbb_host.h"
#include "tests/temporary_directory.h"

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
    root_ = testing::MakeTemporaryDirectory("holva-service");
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

// A SIGHUP restarts the host; the keeper says it was HOLVA's mode switch
// only when fbb-holva-restart left its note, never for a sysop's own.
TEST_F(StandInHostTest, ASighupRestartsTheHostWithNoHousekeepingAndSaysWhoseItWas) {
  Start("");
  ASSERT_TRUE(WaitFor([&] { return Runs() == 1; }, 20000));
  kill(keeper_, SIGHUP);
  ASSERT_TRUE(WaitFor([&] { return Runs() == 2; }, 20000)) << ReadText(root_ / "service.log");
  const std::string sysops = ReadText(root_ / "service.log");
  EXPECT_NE(sysops.find("restarting the host on a SIGHUP that was not HOLVA's mode switch"),
            std::string::npos)
      << sysops;
  EXPECT_EQ(sysops.find("for HOLVA's mode switch"), std::string::npos) << sysops;
  WriteText(root_ / "fbb-holva-host.pid.switch", "");
  kill(keeper_, SIGHUP);
  ASSERT_TRUE(WaitFor([&] { return Runs() == 3; }, 20000)) << ReadText(root_ / "service.log");
  EXPECT_NE(ReadText(root_ / "service.log").find("restarting the host for HOLVA's mode switch"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "fbb-holva-host.pid.switch")) << "the note counts once";
  EXPECT_EQ(Housekeeping(), "");
  kill(keeper_, SIGTERM);
  EXPECT_EQ(EndedWith(20000), 0);
}

// Without a service manager the PID file is how a sysop stops the host and
// asks whether it runs: it names the keeper while it runs and is gone
// after its stop; one that names no running keeper (a keeper killed, a
// reboot) is replaced, and one that names a running keeper keeps a second
// from starting on the same station.
TEST_F(StandInHostTest, ThePidFileNamesTheKeeperWhileItRunsAndAStaleOneIsReplaced) {
  const fs::path pidFile = root_ / "fbb-holva-host.pid";
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  // A PID no process has, this test's own (no keeper), and no number.
  for (const std::string& stale :
       {std::to_string(gone), std::to_string(getpid()), std::string("x")}) {
    SCOPED_TRACE(stale);
    fs::remove(root_ / "runs");
    WriteText(pidFile, stale + "\n");
    Start("");
    ASSERT_TRUE(WaitFor([&] { return Runs() == 1; }, 20000)) << ReadText(root_ / "service.log");
    EXPECT_EQ(ReadText(pidFile), std::to_string(keeper_) + "\n");
    EXPECT_NE(ReadText(root_ / "service.log")
                  .find("replacing the stale PID file " + pidFile.string() + " (" + stale),
              std::string::npos)
        << ReadText(root_ / "service.log");
    // A second keeper for the same station refuses, and leaves the file be.
    const std::string second = "FBBCONF='" + (root_ / "INIT.SRV").string() + "' XFBBD='" +
                               (root_ / "xfbbd").string() + "' '" +
                               (kPackaging / "fbb-holva-host").string() + "' > '" +
                               (root_ / "second.log").string() + "' 2>&1";
    const int status = Run(second);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 75) << status;
    EXPECT_NE(ReadText(root_ / "second.log")
                  .find("already running as PID " + std::to_string(keeper_) + " (see " +
                        pidFile.string() + ")"),
              std::string::npos)
        << ReadText(root_ / "second.log");
    EXPECT_EQ(Runs(), 1) << "the second keeper started no host";
    EXPECT_EQ(ReadText(pidFile), std::to_string(keeper_) + "\n");
    kill(keeper_, SIGTERM);
    EXPECT_EQ(EndedWith(20000), 0);
    EXPECT_FALSE(fs::exists(pidFile)) << "the stop removes it";
  }
}

TEST_F(StandInHostTest, AKeeperThatCannotWriteItsPidFileDoesNotStart) {
  keeper_ = fork();
  if (keeper_ == 0) {
    setenv("FBBCONF", (root_ / "INIT.SRV").c_str(), 1);
    setenv("XFBBD", (root_ / "xfbbd").c_str(), 1);
    setenv("PIDFILE", (root_ / "missing/host.pid").c_str(), 1);
    const std::string log = (root_ / "service.log").string();
    if (!freopen(log.c_str(), "a", stderr)) _exit(127);
    const std::string program = (kPackaging / "fbb-holva-host").string();
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  EXPECT_EQ(EndedWith(10000), 73);
  EXPECT_NE(ReadText(root_ / "service.log").find("cannot write the PID file"), std::string::npos);
  EXPECT_FALSE(fs::exists(root_ / "runs")) << "no host started";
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

namespace holva::hosttest {
namespace {

// A real host run by fbb-holva-host as a user with no rights beyond its
// tree (nobody, when the test runs as root), HOLVA's restart command being
// the package's fbb-holva-restart.
class HostServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
    host_ = std::make_unique<FbbHost>("OH2RAA", HOLVA_HOSTTEST_PATH);
    const fs::path root = host_->root();
    // Each mode's data files made by a first start that answers the host's
    // questions: the service gives the host no terminal.
    host_->Start();
    host_->Stop();
    host_->StartWith(root / "holva/host/INIT.RAV", root / "answers");
    host_->Start();
    host_->Stop();
    for (const char* script : {"fbb-holva-host", "fbb-holva-restart"}) {
      fs::copy_file(kPackaging / script, root / script);
    }
    WriteText(root / "holva/restart-host",
              "#!/bin/sh\nexec '" + (root / "fbb-holva-restart").string() + "'\n", true);
    WriteHousekeeping(root / "lib", root / "housekeeping");
    WriteText(host_->HolvaFile("HOLVA.MOD"), "HAM\r\n");
    std::string environment;
    BeforeLaunch(root, environment);
    if (IsSkipped()) return;
    std::string asUser;
    if (geteuid() == 0) {
      ASSERT_EQ(std::system(("chown -R 65534:65534 '" + root.string() + "'").c_str()), 0);
      asUser = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const std::string r = root.string();
    ASSERT_EQ(std::system(("cd '" + r + "' && " + asUser + "env " + environment + " FBBCONF='" + r +
                           "/holva/host/INIT.SRV' FBB_LIBDIR='" + r + "/lib' setsid '" + r +
                           "/fbb-holva-host' < /dev/null >> '" + r +
                           "/service.log' 2>&1 & echo $! > '" + r + "/service.pid'")
                              .c_str()),
              0);
    keeper_ = std::atoi(ReadText(root / "service.pid").c_str());
    ASSERT_TRUE(host_->WaitUntilListening(30000)) << ServiceLog();
  }
  // A test's own settings of the service, and its changes to the tree.
  virtual void BeforeLaunch(const fs::path& /*root*/, std::string& /*environment*/) {}
  void TearDown() override {
    if (keeper_ <= 0) return;
    kill(keeper_, SIGTERM);
    WaitFor([&] { return kill(keeper_, 0) != 0; }, 30000);
    // Whatever the keeper left running; none is the usual answer.
    const int leftOver =
        std::system(("pkill -KILL -P " + std::to_string(keeper_) + " 2>/dev/null").c_str());
    static_cast<void>(leftOver);
  }
  std::string ServiceLog() const { return ReadText(host_->root() / "service.log"); }
  // The host that the service runs now.
  pid_t HostPid() const {
    std::ifstream children("/proc/" + std::to_string(keeper_) + "/task/" + std::to_string(keeper_) +
                           "/children");
    pid_t pid = 0;
    children >> pid;
    return pid;
  }
  void Command(const std::string& letter) {
    // The session stays open until the host restarts, as an operator's does.
    op_ = host_->LogIn("OH2OP");
    TelnetSession* op = op_.get();
    ASSERT_FALSE(op->Ask("holva", "HOLVA > ").empty());
    const std::string positions = op->ReadUntil("\r\n", 20000);
    ASSERT_FALSE(
        op->Ask(drill::AnswerToPositions(positions, host_->PasswordFileLine(1)), "Komento?\r\n")
            .empty());
    op->Send(letter);
  }
  bool RestartedFrom(pid_t before) {
    return WaitFor(
        [&] {
          const pid_t now = HostPid();
          return now > 0 && now != before && host_->WaitUntilListening(1000);
        },
        90000);
  }

  std::unique_ptr<FbbHost> host_;
  std::unique_ptr<TelnetSession> op_;
  pid_t keeper_ = 0;
};

TEST_F(HostServiceTest, HolvasModeSwitchRestartsTheHostThroughTheServiceWithoutRights) {
  const pid_t normal = HostPid();
  ASSERT_GT(normal, 0);
  if (geteuid() == 0) {
    EXPECT_NE(ReadText("/proc/" + std::to_string(normal) + "/status").find("\nUid:\t65534\t"),
              std::string::npos);
  }
  const std::string rescueSettings = host_->Read(host_->HolvaFile("host/INIT.RAV"));
  Command("B");
  ASSERT_TRUE(RestartedFrom(normal)) << ServiceLog() << host_->Read(host_->HolvaFile("HOLVA.LOG"));
  // The restart waits for HOLVA's end, so the host passes its last line on.
  EXPECT_FALSE(op_->ReadUntil("BBS k\x84ynnistyy uudelleen ja yhteys katkeaa.", 10000).empty())
      << "the operator was not told of the switch: " << op_->unread();
  EXPECT_EQ(host_->Read(host_->HolvaFile("host/INIT.SRV")), rescueSettings);
  EXPECT_EQ(host_->Read(host_->HolvaFile("HOLVA.MOD")), "RAVA\r\n");

  const pid_t rescue = HostPid();
  Command("F");
  ASSERT_TRUE(RestartedFrom(rescue)) << ServiceLog();
  EXPECT_EQ(host_->Read(host_->HolvaFile("HOLVA.MOD")), "HAM\r\n");
  const std::string log = ServiceLog();
  int restarts = 0;
  for (std::size_t at = 0;
       (at = log.find("restarting the host for HOLVA's mode switch", at)) != std::string::npos;
       ++at)
    ++restarts;
  EXPECT_EQ(restarts, 2) << log;
  const fs::path pidFile = host_->HolvaFile("host/fbb-holva-host.pid");
  EXPECT_EQ(ReadText(pidFile), std::to_string(keeper_) + "\n");

  // The sysop's stop ends the service after the host's end-of-session scripts.
  kill(keeper_, SIGTERM);
  EXPECT_TRUE(WaitFor([&] { return kill(keeper_, 0) != 0; }, 30000));
  keeper_ = 0;
  EXPECT_FALSE(fs::exists(pidFile));
  EXPECT_EQ(host_->Read(host_->root() / "housekeeping"),
            "end_session " + host_->HolvaFile("host/INIT.SRV").string() + "\n");
}

// The host's nightly clean-up: at the hour its "housekeeping" setting
// names, the host ends with exit status 3 for its maintenance scripts. The
// host's first run here believes it is 20 seconds before that hour
// (faketime); the service must run the maintenance with the station's
// configuration and bring the host up again.
class NightlyHousekeepingTest : public HostServiceTest {
 protected:
  void BeforeLaunch(const fs::path& root, std::string& environment) override {
    if (std::system("command -v faketime > /dev/null") != 0) GTEST_SKIP() << "no faketime";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char before[32];
    std::strftime(before, sizeof before, "%Y-%m-%d %H:59:40", &local);
    WriteText(host_->HolvaFile("host/INIT.SRV"),
              ReadText(host_->HolvaFile("host/INIT.SRV")) +
                  "housekeeping = " + std::to_string((local.tm_hour + 1) % 24) + "\n");
    const std::string r = root.string();
    WriteText(root / "xfbbd-first-at-the-hour",
              "#!/bin/sh\nif [ ! -e '" + r + "/faked' ]; then\n  touch '" + r +
                  "/faked'\n  exec faketime -f '@" + before + "' " + kHostDaemon +
                  " \"$@\"\nfi\nexec " + kHostDaemon + " \"$@\"\n",
              true);
    environment = "XFBBD='" + r + "/xfbbd-first-at-the-hour'";
  }
};

TEST_F(NightlyHousekeepingTest, TheHostsExitStatus3RunsItsMaintenanceAndTheHostComesBack) {
  const pid_t first = HostPid();
  const std::string maintenance =
      "maintenance " + host_->HolvaFile("host/INIT.SRV").string() + "\n";
  // The host looks at the hour once a minute: the status came about 80 s
  // after the start here.
  ASSERT_TRUE(
      WaitFor([&] { return ReadText(host_->root() / "housekeeping") == maintenance; }, 180000))
      << ServiceLog();
  EXPECT_TRUE(WaitFor(
      [&] {
        const pid_t now = HostPid();
        return now > 0 && now != first && host_->WaitUntilListening(1000);
      },
      30000))
      << "the host did not come back after its maintenance: " << ServiceLog();
  EXPECT_EQ(ServiceLog().find("unknown status"), std::string::npos) << ServiceLog();
}

}  // namespace
}  // namespace holva::hosttest

namespace holva::hosttest {
namespace {

// Whether the host comes up on its INIT.SRV with the value of `key` (a
// path under the tree) made `length` characters long, the files `without`
// taken out of the copy of what it names.
bool StartsWithPathOf(const FbbHost& host, const std::string& key, std::size_t length,
                      const std::vector<std::string>& without = {}) {
  const fs::path& root = host.root();
  const std::string init = ReadText(root / "holva/host/INIT.SRV");
  const std::size_t at = init.find("\n" + key + " = ");
  const std::size_t from = at + key.size() + 4;
  const std::string value = init.substr(from, init.find('\n', from) - from);
  const std::string suffix = value.substr(root.string().size());  // "/conf", "/data-normal"
  const fs::path longRoot =
      root.string() + "/" + std::string(length - root.string().size() - 1 - suffix.size(), 'y');
  fs::remove_all(longRoot);
  fs::create_directories(longRoot);
  fs::copy(value, longRoot.string() + suffix, fs::copy_options::recursive);
  for (const std::string& name : without) fs::remove(longRoot.string() + suffix + "/" + name);
  WriteText(root / "long.conf",
            init.substr(0, from) + longRoot.string() + suffix + init.substr(init.find('\n', from)));
  const std::string r = root.string();
  // The host is killed after eight seconds: its log, not its status, tells.
  // The C library's own last words go to the log too, not to a terminal.
  const int killed = std::system(("cd '" + r + "' && LIBC_FATAL_STDERR_=1 FBBCONF='" + r +
                                  "/long.conf' timeout -s KILL 8 " + kHostDaemon + " -n < '" + r +
                                  "/answers' > '" + r + "/long.log' 2>&1")
                                     .c_str());
  static_cast<void>(killed);
  fs::remove_all(longRoot);
  return ReadText(root / "long.log").find("ready and running") != std::string::npos;
}

// The longest paths holva-check and holva-setup let through are the
// longest the host takes: one character more and it does not start
// ("*** buffer overflow detected ***" for the configuration directory, a
// data directory it cuts and cannot find).
TEST(HostPaths, TheHostTakesTheLongestPathsTheCheckAllowsAndNoLonger) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  FbbHost host("OH2RAA", HOLVA_HOSTTEST_PATH);
  host.Start();
  host.Stop();
  for (const auto& [key, longest] :
       {std::pair<std::string, std::size_t>{"config", 69}, {"data", 79}}) {
    EXPECT_TRUE(StartsWithPathOf(host, key, longest))
        << key << ": " << ReadText(host.root() / "long.log");
    EXPECT_FALSE(StartsWithPathOf(host, key, longest + 1)) << key;
  }
}

// At a start where the host has to make its data files, as at its first
// start on a new tree, it dies ("*** buffer overflow detected ***") on a
// data path longer than 46 characters counted with the '/' it adds
// (INIT.SRV's value has none): where holva-setup and holva-check begin to
// warn. sat/satel.dat alone missing sets the limit.
TEST(HostPaths, AtAStartThatMakesItsDataFilesTheHostTakesADataPathOf46AndNoLonger) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  FbbHost host("OH2RAA", HOLVA_HOSTTEST_PATH);
  host.Start();
  host.Stop();
  const std::vector<std::string> firstStart = {"dirmes.sys", "etat.sys",      "heard.bin",
                                               "inf.sys",    "statis.dat",    "tpstat.sys",
                                               "wfbid.sys",  "sat/satel.dat", "wp/wp.sys"};
  for (const std::vector<std::string>& made : {firstStart, {std::string("sat/satel.dat")}}) {
    EXPECT_TRUE(StartsWithPathOf(host, "data", 45, made))
        << made.size() << ": " << ReadText(host.root() / "long.log");
    EXPECT_FALSE(StartsWithPathOf(host, "data", 46, made)) << made.size();
    EXPECT_NE(ReadText(host.root() / "long.log").find("*** buffer overflow detected ***"),
              std::string::npos)
        << made.size() << ": " << ReadText(host.root() / "long.log");
  }
}

}  // namespace
}  // namespace holva::hosttest

namespace holva::hosttest {
namespace {

// Over telnet the host's own passwd.sys turns an unregistered callsign
// away; an address line with "+" for the operators' address lets a new
// callsign register at its first login, as the README tells the sysop.
TEST(OperatorRegistration, AnAddressLineLetsANewCallsignRegisterOverTelnet) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  FbbHost host("OH2RAA", HOLVA_HOSTTEST_PATH);
  const fs::path passwd = host.root() / "conf/passwd.sys";
  fs::copy_file("/etc/ax25/fbb/passwd.sys", passwd, fs::copy_options::overwrite_existing);
  host.Start();
  {
    TelnetSession session(host.port());
    ASSERT_FALSE(session.ReadUntil("Callsign :", 30000).empty());
    EXPECT_FALSE(session.Ask("OH9NEW", "Unregistered callsign \"OH9NEW\"").empty())
        << session.unread();
  }
  host.Stop();
  WriteText(passwd, ReadText(passwd) + "127.0.0.1 +\n");
  host.Start();
  bool registered = false;
  auto op = host.LogIn("OH9NEW", &registered);
  EXPECT_TRUE(registered) << "the host did not ask the new callsign's questions";
}

// holva-setup's configuration for both modes has askinfo = NO, so that a
// neighbour's host is not asked for a name: a new operator is then asked
// nothing either. The host registers the callsign at its first login, says
// how to give a name and the rest later (N, NQ, NH, NZ), and gives the
// prompt; the next login is a known user's.
TEST(OperatorRegistration, WithAskinfoNoANewCallsignIsRegisteredWithoutAQuestion) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  FbbHost host("OH2RAA", HOLVA_HOSTTEST_PATH);
  const fs::path init = host.HolvaFile("host/INIT.SRV");
  WriteText(init, ReadText(init) + "askinfo = NO\n");
  host.Start();
  // What the host says from the callsign to its prompt; then a logout.
  const auto greeting = [&] {
    TelnetSession session(host.port());
    if (session.ReadUntil("Callsign :", 30000).empty()) return std::string("no login prompt");
    session.Send("OH9NEW");
    const std::string text = session.ReadUntil(kBbsPrompt, 20000);
    session.Send("B");
    session.ReadUntil("welcome back", 10000);
    return text.empty() ? "no BBS prompt: " + session.unread() : text;
  };
  const std::string first = greeting();
  EXPECT_NE(first.find("This is your first contact with this BBS."), std::string::npos) << first;
  EXPECT_NE(first.find(": N (your first name)."), std::string::npos) << first;
  EXPECT_NE(first.find(kBbsPrompt), std::string::npos) << first;
  EXPECT_EQ(first.find("first name :"), std::string::npos) << "a question: " << first;
  const std::string second = greeting();
  EXPECT_NE(second.find(kBbsPrompt), std::string::npos) << second;
  EXPECT_EQ(second.find("first contact"), std::string::npos) << "not registered: " << second;
}

}  // namespace
}  // namespace holva::hosttest
