// A rescue network of real hosts on one machine: each station a private
// tree of the host BBS, made from a fresh tree by holva-setup as a sysop
// makes one, its host on its own loopback telnet port, forwarding to the
// other stations' hosts over TCP every minute. HOLVA is the production
// program built with a restart command that restarts only the test's
// host; a wrapper before it notes the routing line of every message that
// the host hands HOLVA's server, so that a test can count the server runs
// per message.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hosttest/fbb_host.h"

namespace holva::hosttest {

class RescueNetwork {
 public:
  // Every station lists every other one (a triangle for three).
  explicit RescueNetwork(const std::vector<std::string>& callsigns);
  ~RescueNetwork();
  RescueNetwork(const RescueNetwork&) = delete;
  RescueNetwork& operator=(const RescueNetwork&) = delete;

  // Lays every station out and starts its host on the station's INIT.SRV;
  // false (with `problem`) when holva-setup or holva-check says no.
  bool SetUp(std::string& problem);

  const std::vector<std::string>& callsigns() const { return callsigns_; }
  FbbHost& Host(const std::string& callsign);

  // An operator logs in to HOLVA at the station and gives the command; E
  // and H are confirmed with the answer from secret line 2.
  void Give(const std::string& station, const std::string& command);
  // The same at several stations at once, one operator each.
  void GiveAtOnce(const std::vector<std::string>& stations, const std::string& command);

  // Polls until `done` holds, prodding the hosts to forward what they have
  // taken in (a sysop's FW) so that a reply does not wait for the next
  // forward minute; false when the time ran out.
  bool Await(const std::function<bool()>& done, int seconds);

  std::string ModeWord(const std::string& station) const;
  std::string CodeIndex(const std::string& station) const;
  bool InStep(const std::string& a, const std::string& b) const;
  bool AllInStep() const;
  // The host started on the normal configuration that holva-setup wrote.
  bool OnNormalConfiguration(const std::string& station) const;
  int Restarts(const std::string& station) const;
  // The routing lines of the messages HOLVA's server was run for, each with
  // the number of runs.
  std::map<std::string, int> ServerRuns(const std::string& station) const;
  // The server runs for messages of this keyword ("Securite D").
  int ServerRunsFor(const std::string& station, const std::string& keyword) const;
  // What a failed expectation should show: each station's log and list.
  std::string Picture() const;

 private:
  struct Station {
    std::unique_ptr<FbbHost> host;
    std::string normalSettings;
    // Server runs and restarts, when their count last changed, and whether
    // the host was told to forward since.
    int events = 0;
    std::chrono::steady_clock::time_point changed;
    bool kicked = true;
  };
  bool SetUpStation(const std::string& callsign, const std::string& passwords,
                    std::string& problem);
  void WriteCountingHolva(const FbbHost& host) const;
  // Entry k (from 1) of a station's password file as HOLVA reads it, the
  // comments that holva-keygen writes passed over.
  std::string PasswordEntry(const std::string& station, int line) const;
  std::string Entry(const std::string& station, const std::string& neighbour) const;
  void KickForwarding();

  std::vector<std::string> callsigns_;
  std::map<std::string, Station> stations_;
};

}  // namespace holva::hosttest
