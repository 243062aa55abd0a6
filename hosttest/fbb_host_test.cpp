// HOLVA under the real host BBS: an operator over telnet, messages taken in
// from the import file, a server call through the host's import, and a mode
// switch whose restart brings the host up on its rescue configuration.
#include "hosttest/fbb_host.h"
#include "core/cp437.h"
#include "drill/exercise/operator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

namespace holva::hosttest {
namespace {

namespace fs = std::filesystem;

constexpr int kImportWait = 100000;  // the host takes its import file in once a minute

// Starts HOLVA at the BBS prompt and answers its challenge; returns what
// the host relayed after the answer.
std::string StartHolva(const FbbHost& host, TelnetSession& op, bool rightAnswer,
                       const std::string& until) {
  EXPECT_FALSE(op.Ask("holva", "HOLVA > ").empty()) << "no challenge";
  const std::string positions = op.ReadUntil("\r\n", 20000);
  return op.Ask(
      rightAnswer ? drill::AnswerToPositions(positions, host.PasswordFileLine(1)) : "wrong", until);
}

class FbbHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
    host_ = std::make_unique<FbbHost>("OH2RAA", HOLVA_HOSTTEST_PATH);
    host_->Start();
  }
  std::unique_ptr<FbbHost> host_;
};

TEST_F(FbbHostTest, AnOperatorLogsInAndTheHostTakesInTheChallengeOffers) {
  auto op = host_->LogIn("OH2OP");
  const std::string refused = StartHolva(*host_, *op, false, kBbsPrompt);
  EXPECT_NE(refused.find("You didn't say the magic word.. a-a-a!\r\n"), std::string::npos)
      << refused;

  const std::string menu = StartHolva(*host_, *op, true, "Komento?\r\n");
  // Code page 437 reaches the operator as it is.
  EXPECT_NE(menu.find(Cp437("B  :   Käynnistää paikallisen hälytyksen\r\n").str()),
            std::string::npos)
      << menu;
  const std::string done = op->Ask("A", kBbsPrompt);
  EXPECT_NE(done.find("HOLVA alustettu.\r\n"), std::string::npos) << done;

  // The host files the message, then deletes its import file.
  ASSERT_TRUE(WaitFor([&] { return !host_->MessagesHolding("Securite A ").empty(); }, kImportWait))
      << "the host did not take in HOLVA's message";
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(host_->root() / "mail/mail.in"); }, 30000));
  EXPECT_FALSE(fs::exists(host_->root() / "mail/mail.lck"));
  const std::string log = host_->Read(host_->HolvaFile("HOLVA.LOG"));
  EXPECT_NE(log.find(Cp437("OH2OP-0 antoi VÄÄRÄN salasanan.").str()), std::string::npos) << log;
  EXPECT_NE(log.find("OH2OP-0 antoi komennnon: A"), std::string::npos) << log;
}

// The host reads a PG program's exit status 2 as "disconnect", 3 and 4 as
// "run the output as the operator's commands" and 5 as "repeat the step".
// A fatal stop of an interactive call exits with 200 + N instead: the
// operator sees the runtime error line, is back at the BBS prompt, and
// nothing of HOLVA's output is run. The sysop's line about what failed
// goes to standard error, which the host keeps from the operator.
TEST_F(FbbHostTest, AFatalStopReturnsTheOperatorToTheBbsPromptAndRunsNothing) {
  auto op = host_->LogIn("OH2OP");
  ASSERT_FALSE(op->Ask("holva", "HOLVA > ").empty()) << "no challenge";
  op->ReadUntil("\r\n", 20000);
  fs::remove(host_->HolvaFile("ABCDEF.XXX"));  // the answer finds no challenge: DOS error 2
  const std::string answer = op->Ask("abcde", kBbsPrompt);
  ASSERT_FALSE(answer.empty()) << "the operator was not returned to the BBS prompt: "
                               << op->unread();
  const std::size_t stop = answer.find("Runtime error 2 at ");
  ASSERT_NE(stop, std::string::npos) << answer;
  EXPECT_EQ(answer.find("Virhe!"), std::string::npos)
      << "the sysop's line reached the operator: " << answer;
  // After the runtime error line comes the prompt line and nothing else.
  std::string afterStop = answer.substr(answer.find('\r', stop) + 1);
  afterStop = afterStop.substr(afterStop.find_first_not_of("\r\n"));
  EXPECT_EQ(afterStop.find_first_of("\r\n"), std::string::npos)
      << "the host ran something of HOLVA's output: " << afterStop;
  // Still connected: the next command is the operator's own.
  EXPECT_FALSE(op->Ask("holva", "HOLVA > ").empty()) << "the operator was disconnected";
  const std::string log = host_->Read(host_->HolvaFile("HOLVA.LOG"));
  EXPECT_NE(log.find(": open ABCDEF.XXX: No such file or directory"), std::string::npos) << log;
}

TEST_F(FbbHostTest, TheHostWaitsForHolvasLockAndHandsAReceivedOfferToTheServer) {
  const fs::path import = host_->root() / "mail/mail.in";
  const fs::path lock = host_->root() / "mail/mail.lck";  // the name HOLVA locks under
  std::ofstream(lock).close();
  std::ofstream(import, std::ios::binary)
      << "SP HOLVA @ OH2RAA < OH2NEW\r\nOH2NEW\r\nSecurite A 7 61 3 40 12 Securite A\r\n/EX\r\n";
  std::this_thread::sleep_for(std::chrono::seconds(70));
  EXPECT_TRUE(fs::exists(import)) << "the host read the import file under the lock";
  fs::remove(lock);

  const fs::path config = host_->HolvaFile("HOLVA.SYS");
  ASSERT_TRUE(WaitFor([&] { return host_->Read(config).find("#OH2NEW ") != std::string::npos; },
                      kImportWait));
  EXPECT_NE(host_->Read(config).find("#OH2NEW 7 61 3 40 12     UUSI ASEMA !  \r\n"),
            std::string::npos);
  // The notice that the server wrote was taken in by the same import.
  EXPECT_TRUE(
      WaitFor([&] { return !host_->MessagesHolding("uusi RAVA-naapuri, OH2NEW").empty(); }, 30000));
}

TEST_F(FbbHostTest, AModeSwitchRestartsTheHostOnItsRescueConfigurationAndBack) {
  const fs::path normal = host_->root() / "data-normal/dirmes.sys";
  const fs::path rescue = host_->root() / "data-rescue/dirmes.sys";
  ASSERT_TRUE(WaitFor([&] { return fs::exists(normal); }, 30000));
  std::ofstream(rescue, std::ios::binary) << std::string(fs::file_size(normal), '\0');
  std::ofstream(host_->HolvaFile("HOLVA.MOD"), std::ios::binary) << "HAM\r\n";
  const std::string rescueSettings = host_->Read(host_->HolvaFile("host/INIT.RAV"));
  const std::string normalSettings = host_->Read(host_->HolvaFile("host/INIT.SRV"));
  const pid_t before = host_->Pid();

  auto op = host_->LogIn("OH2OP");
  StartHolva(*host_, *op, true, "Komento?\r\n");
  op->Send("B");
  ASSERT_TRUE(
      WaitFor([&] { return host_->Pid() != before && host_->WaitUntilListening(1000); }, 90000))
      << "the host was not restarted";
  EXPECT_EQ(host_->Read(host_->HolvaFile("host/INIT.SRV")), rescueSettings);
  EXPECT_EQ(host_->Read(host_->HolvaFile("host/INIT.$$$")), normalSettings);
  EXPECT_EQ(host_->Read(host_->HolvaFile("HOLVA.MOD")), "RAVA\r\n");
  EXPECT_EQ(host_->Read(rescue).substr(0, 194), host_->Read(normal).substr(0, 194));
  EXPECT_TRUE(WaitFor([&] { return fs::exists(host_->root() / "data-rescue/etat.sys"); }, 30000))
      << "the host did not come up on the rescue data directory";

  const pid_t inRescue = host_->Pid();
  op = host_->LogIn("OH2OP");
  StartHolva(*host_, *op, true, "Komento?\r\n");
  op->Send("F");
  ASSERT_TRUE(
      WaitFor([&] { return host_->Pid() != inRescue && host_->WaitUntilListening(1000); }, 90000));
  EXPECT_EQ(host_->Read(host_->HolvaFile("host/INIT.SRV")), normalSettings);
  EXPECT_EQ(host_->Read(host_->HolvaFile("host/INIT.RAV")), rescueSettings);
  EXPECT_EQ(host_->Read(host_->HolvaFile("HOLVA.MOD")), "HAM\r\n");
  EXPECT_EQ(host_->Read(host_->root() / "restarts"), "restarted\nrestarted\n");
  const std::string log = host_->Read(host_->HolvaFile("HOLVA.LOG"));
  EXPECT_NE(log.find("Huom!  Boksi siirtyi RAVA-tilaan"), std::string::npos);
  EXPECT_NE(log.find("Huom!  Boksi siirtyi HAM-tilaan"), std::string::npos);
}

}  // namespace
}  // namespace holva::hosttest

namespace holva::hosttest {
namespace {

// Two stations whose hosts forward to each other: a regional alarm raised at
// one switches the other by the hosts' own forwarding, and the other's new
// challenge comes back the same way.
TEST(TwoFbbStations, ARegionalAlarmSwitchesTheNeighbourByRealForwarding) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  // Both hold both challenges, as command A at both ends leaves them.
  FbbHost a("OH2RAA", HOLVA_HOSTTEST_PATH, {"OH3RBB 1 2 3 4 5      11 12 13 14 15"});
  FbbHost b("OH3RBB", HOLVA_HOSTTEST_PATH, {"OH2RAA 11 12 13 14 15 1 2 3 4 5"});
  a.ForwardTo(b);
  b.ForwardTo(a);
  for (FbbHost* host : {&a, &b}) {
    std::ofstream(host->HolvaFile("HOLVA.MOD"), std::ios::binary) << "HAM\r\n";
    host->Start();
  }
  for (FbbHost* host : {&a, &b}) {
    const fs::path normal = host->root() / "data-normal/dirmes.sys";
    ASSERT_TRUE(WaitFor([&] { return fs::exists(normal); }, 30000));
    std::ofstream(host->root() / "data-rescue/dirmes.sys", std::ios::binary)
        << std::string(fs::file_size(normal), '\0');
  }
  const pid_t bBefore = b.Pid();
  const std::string rescueSettingsOfB = b.Read(b.HolvaFile("host/INIT.RAV"));
  auto op = a.LogIn("OH2OP");
  StartHolva(a, *op, true, "Komento?\r\n");
  op->Send("C");

  ASSERT_TRUE(WaitFor([&] { return b.Pid() != bBefore && b.WaitUntilListening(1000); }, 300000))
      << "the neighbour's host was not restarted";
  EXPECT_EQ(b.Read(b.HolvaFile("HOLVA.MOD")), "RAVA\r\n");
  EXPECT_EQ(b.Read(b.HolvaFile("host/INIT.SRV")), rescueSettingsOfB);
  EXPECT_NE(b.Read(b.HolvaFile("HOLVA.LOG")).find("       C tyypin sanoma OH2RAA:lta"),
            std::string::npos);
  // The neighbour's new challenge comes back and becomes this station's
  // received positions for it.
  EXPECT_TRUE(WaitFor(
      [&] {
        return a.Read(a.HolvaFile("HOLVA.LOG")).find("B tyypin sanoma OH3RBB:lta") !=
               std::string::npos;
      },
      300000))
      << "the challenge reply did not come back";
  const std::string aEntry = a.Read(a.HolvaFile("HOLVA.SYS"));
  const std::string bEntry = b.Read(b.HolvaFile("HOLVA.SYS"));
  const std::string sentByB = bEntry.substr(bEntry.find("OH2RAA 11 12 13 14 15 ") + 22, 14);
  const std::string receivedByA = aEntry.substr(aEntry.find("OH3RBB ") + 7, 14);
  EXPECT_EQ(receivedByA.substr(0, receivedByA.find("  ")), sentByB.substr(0, sentByB.find("  ")));
}

// Whether a thread of the process runs, as the host's stop script asks it:
// the host's main thread can end (a zombie) while another runs on.
bool Runs(const fs::path& process) {
  std::error_code error;
  for (const auto& task : fs::directory_iterator(process / "task", error)) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    if (name != std::string::npos && line.size() > name + 2 && line[name + 2] != 'Z') return true;
  }
  return false;
}

// The hosts that run in a host tree (each is started in its tree), under
// whatever PID a restart gave them.
std::vector<std::string> HostsRunningIn(const fs::path& root) {
  std::vector<std::string> hosts;
  std::error_code error;
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    std::ifstream name(process.path() / "comm");
    std::string command;
    std::getline(name, command);
    if (command == "xfbbd" && fs::read_symlink(process.path() / "cwd", error) == root &&
        Runs(process.path()))
      hosts.push_back(process.path().filename().string());
  }
  return hosts;
}

// A test killed with its ctest, by any signal, never reaches the destructor
// that stops its host: the host still stops once the test process is gone,
// and HOLVA's restart command, run after that, starts none.
TEST(FbbHostOfAKilledTest, StopsWhenItsTestProcessIsGone) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  const struct {
    int signal;
    bool restarting;
  } cases[] = {{SIGKILL, false}, {SIGTERM, false}, {SIGKILL, true}};
  for (const auto& c : cases) {
    int report[2];
    // Closed at every exec: the host it starts never holds it open.
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
      close(report[0]);
      try {
        FbbHost host("OH2RAA", HOLVA_HOSTTEST_PATH);
        host.Start();
        const std::string root = host.root().string();
        // As HOLVA runs its restart command, seconds after a mode switch:
        // here once the test is gone.
        if (c.restarting && std::system(("cd '" + root +
                                         "/holva' && setsid sh -c 'sleep 3; exec ./restart-host' "
                                         "< /dev/null > /dev/null 2>&1 &")
                                            .c_str()) != 0)
          _exit(1);
        if (write(report[1], root.data(), root.size()) == static_cast<ssize_t>(root.size()))
          raise(c.signal);
      } catch (const std::exception&) {
      }
      _exit(1);
    }
    close(report[1]);
    std::string root;
    char buffer[512];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) root.append(buffer, got);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(test, &status, 0), test);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
    ASSERT_TRUE(root.starts_with((fs::temp_directory_path() / "holva-fbb-").string())) << root;
    if (c.restarting) {
      EXPECT_TRUE(WaitFor([&] { return fs::exists(fs::path(root) / "restarts"); }, 60000))
          << "the restart did not run";
    }
    EXPECT_TRUE(WaitFor([&] { return HostsRunningIn(root).empty(); }, 60000))
        << "signal " << c.signal << (c.restarting ? ", restarting" : "") << ": in " << root
        << " the host runs on: " << ::testing::PrintToString(HostsRunningIn(root));
    // What the killed test left: a host (stopped by its PID) and its tree.
    const int stopped = std::system(("'" + root + "/stop-host'").c_str());
    static_cast<void>(stopped);
    fs::remove_all(root);
  }
}

}  // namespace
}  // namespace holva::hosttest
