// A station directory for end-to-end tests: holva-sim runs in it as a real
// process, as the host BBS would start it, and the tests look at its exact
// output, exit status and files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cp437.h"

#include "drill/network/process.h"

namespace holva::testing {

// The line an operator reads at the end of every completed mode switch.
inline const std::string kSwitchingLine =
    Cp437("Huom!  Boksi vaihtaa tilaa: BBS käynnistyy uudelleen ja yhteys katkeaa.\r\n").str();

// The operator's menu, byte for byte.
extern const std::string kMenu;

class SimStationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  drill::ProcessResult Holva(const std::vector<std::string>& words);
  // The same with more settings of holva-sim (HOLVA_SIM_DISK_FREE, ...).
  drill::ProcessResult HolvaWith(const std::vector<std::string>& words,
                                 std::vector<std::pair<std::string, std::string>> settings);
  // The answer to the outstanding challenge, as an operator would give it.
  std::string RightAnswer(const std::string& callsign = "OH2OP") const;
  // Calls "0" and "1" with the right answer; the menu follows.
  void LogIn(const std::string& callsign = "OH2OP");
  // A command call, after a login.
  drill::ProcessResult Command(const std::string& word, const std::string& decision = "");

  std::string Path(const std::string& name) const { return directory_ + "/" + name; }
  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> LogTexts() const;
  // The sample station with these neighbour lines: HOLVA.SYS, SALA.SAN,
  // the host's two INIT files and the two message directories.
  void WriteStation(const std::vector<std::string>& neighbours);

  std::string directory_;
  int calls_ = 0;
};

}  // namespace holva::testing
