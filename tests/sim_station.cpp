/*
 * Runs the simulated program as a separate process in a new directory for each test, so what one
 * call leaves for the next lives in that directory's files. WriteStation lays down the station
 * before the first call. LogIn then makes two calls, and between them RightAnswer reads the
 * challenge that the first one left and looks up its characters in the sample password lines.
 */
#include "sim_station.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/cp437.h"
#include "sample_files.h"
#include "temporary_directory.h"

namespace holva::testing {

const std::string kMenu = Cp437("\r\n").str() + Cp437("A  :   Alustaa naapurilistat \r\n").str() +
                          Cp437("B  :   Käynnistää paikallisen hälytyksen\r\n").str() +
                          Cp437("C  :   Käynnistää alueellisen hälytyksen\r\n").str() +
                          Cp437("D  :   Lisää naapurit hälytykseen\r\n").str() +
                          Cp437("E  :   Käynnistää maan kattavan hälytyksen\r\n").str() +
                          Cp437("F  :   Palauttaa boksin normaalitilaan\r\n").str() +
                          Cp437("G  :   Palauttaa Alueen boksit normaalitilaan\r\n").str() +
                          Cp437("H  :   Palauttaa Maan verkon normaalitilaan\r\n").str() +
                          Cp437("\r\n").str() +
                          Cp437("X  :   Keskeyttää HOLVAin ja palauttaa BBS tilaan\r\n").str() +
                          Cp437("\r\n").str() + Cp437("\r\n").str() + Cp437("Komento?\r\n").str();

void SimStationTest::SetUp() { directory_ = MakeTemporaryDirectory("holva-e2e").string(); }

void SimStationTest::TearDown() { std::filesystem::remove_all(directory_); }

void SimStationTest::WriteStation(const std::vector<std::string>& neighbours) {
  WriteFile("HOLVA.SYS", SampleConfig(neighbours));
  WriteFile("SALA.SAN", SamplePasswordFile());
  WriteFile("host/INIT.SRV", InitFile("normal/", "normal"));
  WriteFile("host/INIT.RAV", InitFile("rescue/", "rescue"));
  WriteFile("normal/DIRMES.SYS", DirectoryBytes(400, 'n'));
  // Size and seed differ from the normal directory's, so a test can tell from the bytes which of
  // the two is in place.
  WriteFile("rescue/DIRMES.SYS", DirectoryBytes(300, 'r'));
}

drill::ProcessResult SimStationTest::Holva(const std::vector<std::string>& words) {
  return HolvaWith(words, {});
}

drill::ProcessResult SimStationTest::HolvaWith(
    const std::vector<std::string>& words,
    std::vector<std::pair<std::string, std::string>> settings) {
  // Counted before use, so the first call gets seed 1 and the second 2: calls differ within a
  // test, yet a rerun repeats them.
  ++calls_;
  const auto given = [&](const std::string& name) {
    for (const auto& setting : settings) {
      if (setting.first == name) return true;
    }
    return false;
  };
  if (!given("HOLVA_SIM_CLOCK")) settings.push_back({"HOLVA_SIM_CLOCK", "2026-12-22 10:00:00"});
  if (!given("HOLVA_SIM_SEED")) settings.push_back({"HOLVA_SIM_SEED", std::to_string(calls_)});
  return drill::RunProcess(HOLVA_SIM_PATH, words, directory_, settings);
}

std::string SimStationTest::RightAnswer(const std::string& callsign) const {
  // The answer file holds one challenge per operator's callsign.
  std::istringstream lines(ReadFile("ABCDEF.XXX"));
  std::string text;
  // The blank after the callsign keeps OH2O from matching a line of OH2OP; position 0 allows a
  // match at the line's start only.
  while (std::getline(lines, text) && text.rfind(callsign + " ", 0) != 0) {
  }
  std::istringstream challenge(text.substr(std::min(text.size(), callsign.size() + 1)));
  int line = 0;
  challenge >> line;
  const std::string secret = SampleSecretLine(line);
  std::string answer;
  for (int k = 0, p = 0; k < 5 && challenge >> p; ++k) answer += secret[p - 1];
  return answer;
}

void SimStationTest::LogIn(const std::string& callsign) {
  // This call must end before RightAnswer reads the challenge. A failed ASSERT leaves only LogIn;
  // the test that called it goes on.
  ASSERT_EQ(Holva({callsign, "0"}).status, 1);
  const drill::ProcessResult menu = Holva({callsign, "1", "x", "x", RightAnswer(callsign)});
  ASSERT_EQ(menu.status, 1);
  ASSERT_EQ(menu.output, kMenu);
}

drill::ProcessResult SimStationTest::Command(const std::string& word, const std::string& decision) {
  return Holva({"OH2OP", "2", "x", "x", word, decision});
}

void SimStationTest::WriteFile(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path path = Path(name);
  std::filesystem::create_directories(path.parent_path());
  // The unnamed stream closes at the end of this statement, so the bytes are written out before a
  // process starts.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string SimStationTest::ReadFile(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool SimStationTest::Exists(const std::string& name) const {
  struct stat info;
  // lstat does not follow a link, so a dangling one counts as existing.
  return lstat(Path(name).c_str(), &info) == 0;
}

std::vector<std::string> SimStationTest::LogTexts() const {
  return LogTextsOf(ReadFile("HOLVA.LOG"));
}

}  // namespace holva::testing
