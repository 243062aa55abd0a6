// A private tree of the real host BBS (Debian's packet-radio mailbox
// daemon) for integration tests: its configuration, data and mail
// directories in a temporary directory, nothing under /etc or /var, a
// telnet port on loopback only, and HOLVA installed as its PG program and
// server. The host is started and stopped by the PID it was started with,
// and never outlives the test process that made it (a guard stops it when
// the process is gone, however it ended).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "hosttest/telnet_session.h"

namespace holva::hosttest {

inline constexpr const char* kHostDaemon = "/usr/sbin/xfbbd";

class FbbHost {
 public:
  // `neighbourEntries` are the lines of HOLVA.SYS's neighbour list.
  FbbHost(const std::string& callsign, const std::string& holvaExecutable,
          const std::vector<std::string>& neighbourEntries = {"OH3RBB                "});
  // A host tree as a sysop has it before HOLVA: the host's own fbb.conf in
  // conf/, its PG programs in pg/ and servers in server/; it first starts
  // on fbb.conf and answers its first-start questions.
  struct FreshTree {
    // M/P-Fwd of the telnet port: how often the host forwards.
    std::string telnetForwardPeriod = "00/60";
    // Every user a remote sysop (for a test's "FW" only).
    bool sysopRightsForAll = false;
  };
  FbbHost(const std::string& callsign, const FreshTree& tree);
  ~FbbHost();
  FbbHost(const FbbHost&) = delete;
  FbbHost& operator=(const FbbHost&) = delete;

  // Mail routed to the other station is forwarded into its import file,
  // the host's own way for two BBSes on one machine.
  void ForwardTo(const FbbHost& other);
  // The configuration the host starts on from now, and its standard input
  // (the answers to its questions, or /dev/null: none).
  void StartWith(const std::filesystem::path& configuration, const std::filesystem::path& input);
  // HOLVA's restart command of the test build, in the HOLVA directory.
  void WriteRestartScript();
  void Start();
  void Stop();
  bool WaitUntilListening(int timeoutMilliseconds) const;
  pid_t Pid() const;
  int port() const { return port_; }

  // A logged-in operator at the BBS prompt; a first contact answers the
  // host's registration questions (and says so in `askedToRegister`).
  std::unique_ptr<TelnetSession> LogIn(const std::string& callsign,
                                       bool* askedToRegister = nullptr) const;
  // Line k (from 1) of the station's password file, as the host's tree
  // has it.
  std::string PasswordFileLine(int line) const;

  const std::filesystem::path& root() const { return root_; }
  const std::string& callsign() const { return callsign_; }
  std::filesystem::path HolvaFile(const std::string& name) const { return root_ / "holva" / name; }
  std::string Read(const std::filesystem::path& path) const;
  // The host's message files that hold `text`.
  std::vector<std::filesystem::path> MessagesHolding(const std::string& text) const;

 private:
  void LayOutHostTree(const std::string& telnetForwardPeriod = "00/60");
  void LayOutHolva(const std::string& holvaExecutable,
                   const std::vector<std::string>& neighbourEntries);
  void WriteScripts();
  void StartGuard();
  void EndGuard();
  std::string HostConfiguration(const std::string& mode) const;

  std::string callsign_;
  std::filesystem::path root_;
  int port_ = 0;
  pid_t guard_ = 0;
  int guardSocket_ = -1;  // the guard's standard input's other end, held by this process alone
};

// Polls until `done` holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int timeoutMilliseconds);

// The prompt the host shows between commands.
inline constexpr const char* kBbsPrompt = "(H for help) >";

}  // namespace holva::hosttest
