// A station directory for tests that run HOLVA's operations in process: a
// fresh temporary directory as the working directory, the simulated platform
// on a fixed clock and seed, and helpers for the files of a station.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/run.h"
#include "platform/sim_control.h"
#include "sample_files.h"

namespace holva::testing {

class StationTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  void WriteFile(const std::string& name, const std::string& bytes);
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::vector<std::string> Files(const std::string& directory = ".") const;
  // Readable by its owner only (chmod 600), or by everyone too (chmod 644);
  // on Windows through the file's access rules.
  void MakeOwnerOnly(const std::string& name);
  void MakeReadableByOthers(const std::string& name);

  // The seven settings of the sample station followed by `neighbourLines`.
  void WriteConfig(const std::vector<std::string>& neighbourLines);
  // A run with these command-line words and the station's files loaded.
  holva::RunContext LoadedRun(const std::vector<std::string>& words);

  // Runs `step`; the exit status when it ended the run, nothing when it
  // returned.
  std::optional<int> RunStep(const std::function<void()>& step);
  std::string TakeConsole();
  // A fresh directory on another file system than the station's (removed
  // after the test), or nothing when the machine has none.
  std::optional<std::string> OtherFileSystemDirectory();
  // The texts of the event log without their date and time.
  std::vector<std::string> LogTexts() const;

  std::string directory_;
  std::string initPrefix_;  // configuration line 5 of WriteConfig

 private:
  std::string previousDirectory_;
  std::vector<std::string> otherDirectories_;
};

}  // namespace holva::testing
