// A station set up as the README tells a new sysop, on the real host: a
// fresh host tree, holva-setup, a login, command B, a login of the same
// operator on the rescue configuration, command F, and the host back on its
// normal configuration with its mail.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drill/exercise/operator.h"
#include "drill/network/process.h"
#include "hosttest/fbb_host.h"
#include "hosttest/telnet_session.h"

namespace holva::hosttest {
namespace {

namespace fs = std::filesystem;

constexpr int kImportWait = 100000;
const std::string kTools = HOLVA_TOOLS_DIR;

void LogInToHolvaAndGive(const FbbHost& host, TelnetSession& op, const std::string& command) {
  ASSERT_FALSE(op.Ask("holva", "HOLVA > ").empty()) << "no challenge";
  const std::string positions = op.ReadUntil("\r\n", 20000);
  ASSERT_FALSE(
      op.Ask(drill::AnswerToPositions(positions, host.PasswordFileLine(1)), "Komento?\r\n").empty())
      << "no menu: " << op.unread();
  op.Send(command);
}

bool Restarted(const FbbHost& host, pid_t before) {
  return WaitFor([&] { return host.Pid() != before && host.WaitUntilListening(1000); }, 90000);
}

TEST(StationSetupOnTheRealHost, FromAFreshHostTreeThroughRescueModeAndBack) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  FbbHost host("OH2RAA", FbbHost::FreshTree{});
  const fs::path root = host.root();
  host.Start();  // the sysop's first start, on the host's own configuration
  ASSERT_TRUE(WaitFor([&] { return fs::exists(root / "data-normal/inf.sys"); }, 30000));
  host.Stop();

  const drill::ProcessResult setup = drill::RunProcess(
      kTools + "/holva-setup",
      {"--fbb-conf", (root / "conf/fbb.conf").string(), "--station", (root / "holva").string(),
       "--neighbour", "OH3RBB", "--holva", HOLVA_HOSTTEST_PATH, "--edit-host"},
      root.string(), {});
  ASSERT_EQ(setup.status, 0) << setup.output << setup.errors;
  const drill::ProcessResult check =
      drill::RunProcess(kTools + "/holva-check", {(root / "holva").string()}, root.string(), {});
  EXPECT_EQ(check.status, 0) << check.output;

  // From now on the host starts as a service would: without a terminal,
  // nothing on its standard input to answer a question with.
  host.WriteRestartScript();
  host.StartWith(root / "holva/host/INIT.SRV", "/dev/null");
  host.Start();
  const std::string normalSettings = host.Read(root / "holva/host/INIT.SRV");
  auto op = host.LogIn("OH2OP");
  std::ofstream(root / "mail/mail.in", std::ios::binary)
      << "SP OH2SYS < OH2OP\r\nbefore the rescue\r\nmail of normal mode\r\n/EX\r\n";
  const std::size_t logBefore = host.Read(root / "xfbbd.log").size();
  const pid_t normal = host.Pid();
  LogInToHolvaAndGive(host, *op, "B");
  ASSERT_TRUE(Restarted(host, normal)) << "the host was not restarted";
  EXPECT_EQ(host.Read(root / "holva/HOLVA.MOD"), "RAVA\r\n");
  EXPECT_TRUE(WaitFor([&] { return fs::exists(root / "holva/rescue-data/wfbid.sys"); }, 30000))
      << "the host did not come up on the rescue data directory";
  EXPECT_EQ(host.Read(root / "xfbbd.log").substr(logBefore).find("(Y/N)"), std::string::npos)
      << "the host asked a question on the rescue data directory";

  bool askedToRegister = true;
  auto rescueOperator = host.LogIn("OH2OP", &askedToRegister);
  EXPECT_FALSE(askedToRegister) << "the operator is not known in rescue mode";
  const pid_t rescue = host.Pid();
  LogInToHolvaAndGive(host, *rescueOperator, "F");
  ASSERT_TRUE(Restarted(host, rescue)) << "the host did not return to normal mode";
  EXPECT_EQ(host.Read(root / "holva/HOLVA.MOD"), "HAM\r\n");
  EXPECT_EQ(host.Read(root / "holva/host/INIT.SRV"), normalSettings);
  EXPECT_FALSE(fs::exists(root / "holva/MAIL.$$$"));
  EXPECT_TRUE(
      WaitFor([&] { return !host.MessagesHolding("mail of normal mode").empty(); }, kImportWait))
      << "the mail waiting at the alarm did not reach the host";
}

// The host's own set-up makes no telnet port. The lines holva-setup
// --telnet-port writes into port.sys (the TCP port in hex) are the ones the
// host listens on, and --undo takes them out again.
TEST(StationSetupOnTheRealHost, TheHostListensOnTheTelnetPortHolvaSetupAdds) {
  if (!fs::exists(kHostDaemon)) GTEST_SKIP() << "the host BBS is not installed";
  FbbHost host("OH2RAA", FbbHost::FreshTree{});
  const fs::path root = host.root();
  host.Start();
  ASSERT_TRUE(WaitFor([&] { return fs::exists(root / "data-normal/inf.sys"); }, 30000));
  host.Stop();
  const std::string radioOnly =
      "#Ports TNCs\n 0 0\n#TNC NbCh Com MultCh Pacln Maxfr NbFwd MxBloc M/P-Fwd Mode Freq\n"
      " 0 0 0 0 0 0 0 0 00/01 ---- File-fwd.\n";
  std::ofstream(root / "conf/port.sys", std::ios::binary) << radioOnly;
  const std::vector<std::string> station = {"--fbb-conf", (root / "conf/fbb.conf").string(),
                                            "--station", (root / "holva").string()};
  std::vector<std::string> words = station;
  for (const std::string& word :
       {std::string("--neighbour"), std::string("OH3RBB=127.0.0.1:1"), std::string("--holva"),
        std::string(HOLVA_HOSTTEST_PATH), std::string("--telnet-port"), std::to_string(host.port()),
        std::string("--edit-host")}) {
    words.push_back(word);
  }
  const drill::ProcessResult setup =
      drill::RunProcess(kTools + "/holva-setup", words, root.string(), {});
  ASSERT_EQ(setup.status, 0) << setup.output << setup.errors;
  EXPECT_NE(host.Read(root / "conf/forward.sys").find("A OH3RBB\n  P A\n"), std::string::npos);
  host.Start();  // throws unless the host listens on the port
  {
    TelnetSession session(host.port());
    EXPECT_FALSE(session.ReadUntil("Callsign :", 30000).empty()) << session.unread();
  }
  host.Stop();
  std::vector<std::string> undo = station;
  undo.insert(undo.begin(), "--undo");
  const drill::ProcessResult undone =
      drill::RunProcess(kTools + "/holva-setup", undo, root.string(), {});
  EXPECT_EQ(undone.status, 0) << undone.errors;
  EXPECT_EQ(host.Read(root / "conf/port.sys"), radioOnly);
}

}  // namespace
}  // namespace holva::hosttest
