#include "station_fixture.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cctype>
#include <sstream>

#include "core/entry.h"
#include "platform/run_end.h"
#include "platform/sim_control.h"

namespace holva::testing {

std::string SecretLine(int line) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!%&()*+-=?";
  std::string secret;
  for (int p = 0; p < 77; ++p) {
    secret += kAlphabet[(p * 7 + line * 13) % (sizeof kAlphabet - 1)];
  }
  return secret;
}

std::string CodeWord(int index) {
  std::string word = "CODE" + std::to_string(index) + "-";
  while (word.size() < 78) word += static_cast<char>('a' + (word.size() * index) % 26);
  return word;
}

std::string SamplePasswordFile(int codeIndex) {
  std::vector<std::string> lines = {SecretLine(1), SecretLine(2), SecretLine(3)};
  for (int i = 1; i <= 5; ++i) lines.push_back(CodeWord(i));
  lines.push_back(std::to_string(codeIndex));
  return DosLines(lines);
}

bool EndsWithFatalStop(const std::string& console, int error) {
  if (console.size() < 2 || console.substr(console.size() - 2) != "\r\n") return false;
  const std::size_t previousEnd = console.rfind("\r\n", console.size() - 3);
  const std::size_t start = previousEnd == std::string::npos ? 0 : previousEnd + 2;
  const std::string line = console.substr(start, console.size() - 2 - start);
  const std::string prefix = "Runtime error " + std::to_string(error) + " at ";
  if (line.rfind(prefix, 0) != 0 || line.size() != prefix.size() + 10) return false;
  const std::string location = line.substr(prefix.size());
  for (std::size_t i = 0; i < 9; ++i) {
    const bool ok = i == 4 ? location[i] == ':' : std::isxdigit(location[i]) && !std::islower(location[i]);
    if (!ok) return false;
  }
  return location[9] == '.';
}

std::string DosLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void StationTest::SetUp() {
  char buffer[4096];
  previousDirectory_ = getcwd(buffer, sizeof buffer);
  char pattern[] = "/tmp/holva-test-XXXXXX";
  directory_ = mkdtemp(pattern);
  ASSERT_EQ(chdir(directory_.c_str()), 0);
  platform::sim::Reset();
  platform::sim::SetClock({1995, 3, 5, 9, 7, 0, 0});
  platform::sim::SetSeed(1);
}

void StationTest::TearDown() {
  platform::sim::Reset();
  if (chdir(previousDirectory_.c_str()) != 0) ADD_FAILURE() << "chdir back";
  std::error_code ignored;
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

void StationTest::WriteFile(const std::string& name, const std::string& bytes) {
  std::filesystem::path path(name);
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string StationTest::ReadFile(const std::string& name) const {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool StationTest::Exists(const std::string& name) const {
  struct stat info;
  return lstat(name.c_str(), &info) == 0;
}

std::vector<std::string> StationTest::Files(const std::string& directory) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void StationTest::WriteConfig(const std::vector<std::string>& neighbourLines) {
  std::vector<std::string> lines = {"OH2RAV", "MAIL.IN",   "SALA.SAN", "OH2SYS",
                                    initPrefix_, "HOLVA.MOD", "HOLVA.LOG"};
  lines.insert(lines.end(), neighbourLines.begin(), neighbourLines.end());
  WriteFile("HOLVA.SYS", DosLines(lines));
  if (!Exists("SALA.SAN")) WriteFile("SALA.SAN", SamplePasswordFile());
}

holva::RunContext StationTest::LoadedRun(const std::vector<std::string>& words) {
  std::vector<std::string_view> views(words.begin(), words.end());
  holva::RunContext run;
  run.args = CommandLine(views);
  const auto ended = RunStep([&] { LoadConfiguration(run); });
  EXPECT_FALSE(ended.has_value()) << "the station's files did not load";
  return run;
}

std::optional<int> StationTest::RunStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::RunEnded& end) {
    return end.status;
  }
  return std::nullopt;
}

std::string StationTest::TakeConsole() { return platform::sim::TakeConsoleOutput(); }

std::vector<std::string> StationTest::LogTexts() const {
  std::vector<std::string> texts;
  std::istringstream log(ReadFile("HOLVA.LOG"));
  std::string line;
  while (std::getline(log, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    texts.push_back(line.size() >= 18 ? line.substr(18) : "<short:" + line + ">");
  }
  return texts;
}

}  // namespace holva::testing
