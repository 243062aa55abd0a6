#include "station_fixture.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/configuration.h"
#include "platform/run_end.h"
#include "platform/sim_control.h"

namespace holva::testing {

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
  for (const std::string& other : otherDirectories_) std::filesystem::remove_all(other, ignored);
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
  WriteFile("HOLVA.SYS", SampleConfig(neighbourLines, initPrefix_));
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

std::optional<std::string> StationTest::OtherFileSystemDirectory() {
  char pattern[] = "/dev/shm/holva-other-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return std::nullopt;
  otherDirectories_.push_back(pattern);
  struct stat here, there;
  if (stat(".", &here) != 0 || stat(pattern, &there) != 0 || here.st_dev == there.st_dev) {
    return std::nullopt;
  }
  return std::string(pattern);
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
