/*
 * Runs HOLVA's operations inside the test process, where the working directory and the simulated
 * platform are state of the whole process: SetUp sets both anew, and TearDown resets the platform
 * and goes back to the old directory. The file helpers take names relative to the working
 * directory, so a test that changes it changes what they reach. RunStep turns the exceptions that
 * end a run into a number, and LoadedRun uses it to load the files written before.
 */
#include "station_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include "core/configuration.h"
#include "platform/run_end.h"
#include "platform/sim_control.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstdio>
#else
#include <stdlib.h>
#include <sys/stat.h>
#endif

namespace holva::testing {

namespace {

// A new directory of its own in the system's temporary directory.
std::string FreshTemporaryDirectory(const std::string& prefix) {
  std::random_device entropy;
  for (;;) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(entropy()) + std::to_string(entropy()));
    // create_directory returns false when the directory exists already, and then another name is
    // drawn. Other errors throw, so a full disk does not loop here.
    if (std::filesystem::create_directory(path)) return path.string();
  }
}

}  // namespace

void StationTest::SetUp() {
  previousDirectory_ = std::filesystem::current_path().string();
  directory_ = FreshTemporaryDirectory("holva-test-");
  std::error_code failed;
  std::filesystem::current_path(directory_, failed);
  ASSERT_FALSE(failed) << "change to " << directory_;
  platform::sim::Reset();
  platform::sim::SetClock({1995, 3, 5, 9, 7, 0, 0});
  platform::sim::SetSeed(1);
}

void StationTest::TearDown() {
  platform::sim::Reset();
  std::error_code ignored;
  // The process must leave the directory before it is removed, or the next test's SetUp would ask
  // for a working directory that is gone.
  std::filesystem::current_path(previousDirectory_, ignored);
  if (ignored) ADD_FAILURE() << "change back to " << previousDirectory_;
  // A test may have taken rights from the directory; its owner needs them back to empty it.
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
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(name, ignored));
}

#ifdef _WIN32
// A file made new by the platform is its owner's only: its rules are copied.
void StationTest::MakeOwnerOnly(const std::string& name) {
  platform::FileHandle model, file;
  ASSERT_EQ(
      platform::Files().Open("OWNER.ONLY", platform::OpenMode::kRemoveAndCreate, &model).code(), 0);
  EXPECT_EQ(platform::Files().Close(model).code(), 0);
  ASSERT_EQ(platform::Files().Open(name, platform::OpenMode::kReadWrite, &file).code(), 0);
  EXPECT_EQ(platform::Files().CopyModeTo("OWNER.ONLY", file).code(), 0);
  EXPECT_EQ(platform::Files().Close(file).code(), 0);
  std::remove("OWNER.ONLY");
}

void StationTest::MakeReadableByOthers(const std::string& name) {
  PSECURITY_DESCRIPTOR everyone = nullptr;
  ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(
      "D:P(A;;FA;;;SY)(A;;FR;;;WD)", SDDL_REVISION_1, &everyone, nullptr));
  // EXPECT rather than ASSERT, since an early return would skip LocalFree and leak the descriptor.
  EXPECT_TRUE(SetFileSecurityA(name.c_str(), DACL_SECURITY_INFORMATION, everyone));
  LocalFree(everyone);
}
#else
void StationTest::MakeOwnerOnly(const std::string& name) { chmod(name.c_str(), 0600); }
void StationTest::MakeReadableByOthers(const std::string& name) { chmod(name.c_str(), 0644); }
#endif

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
  // A password file that the test wrote beforehand is kept, while HOLVA.SYS is written anew on
  // each call.
  if (!Exists("SALA.SAN")) WriteFile("SALA.SAN", SamplePasswordFile());
}

holva::RunContext StationTest::LoadedRun(const std::vector<std::string>& words) {
  std::vector<std::string_view> views(words.begin(), words.end());
  holva::RunContext run;
  run.args = CommandLine(views);
  // A stop while loading shows as a test failure; the run is returned even then, perhaps half
  // loaded.
  const auto ended = RunStep([&] { LoadConfiguration(run); });
  EXPECT_FALSE(ended.has_value()) << "the station's files did not load";
  return run;
}

// A step that returns gives nothing, which differs from a run ended with status 0. Status and DOS
// error share the one number: RunEnded with 3 and FatalStop with 3 both give 3. Other exceptions
// pass through to the caller.
std::optional<int> StationTest::RunStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const platform::RunEnded& end) {
    return end.status;
  } catch (const platform::FatalStop& stop) {
    return stop.dosError;
  }
  return std::nullopt;
}

std::optional<std::string> StationTest::OtherFileSystemDirectory() {
#ifdef _WIN32
  return std::nullopt;  // no second file system that every machine has
#else
  char pattern[] = "/dev/shm/holva-other-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return std::nullopt;
  // Noted before the check, so TearDown removes the directory even when it is turned down below.
  otherDirectories_.push_back(pattern);
  struct stat here, there;
  // When the station's directory itself lies on /dev/shm, the device numbers are equal and the
  // caller gets nothing.
  if (stat(".", &here) != 0 || stat(pattern, &there) != 0 || here.st_dev == there.st_dev) {
    return std::nullopt;
  }
  return std::string(pattern);
#endif
}

std::string StationTest::TakeConsole() { return platform::sim::TakeConsoleOutput(); }

std::vector<std::string> StationTest::LogTexts() const { return LogTextsOf(ReadFile("HOLVA.LOG")); }

}  // namespace holva::testing
