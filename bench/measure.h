// Measuring whole HOLVA processes as the host starts them: wall time and
// peak memory of a run, its instruction count under callgrind, and its
// system calls and syncs under strace.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace holva::bench {

struct TimedRun {
  double milliseconds = 0;
  double processorMilliseconds = 0;  // user and system
  long peakKilobytes = 0;
  int status = -1;
};

// One run in `directory`, its output thrown away as a host would after
// relaying it.
TimedRun RunTimed(const std::string& program, const std::vector<std::string>& words,
                  const std::filesystem::path& directory);

// The instructions the run executed, counted by valgrind's callgrind.
long long CountInstructions(const std::string& program, const std::vector<std::string>& words,
                            const std::filesystem::path& directory);

struct SystemCalls {
  long calls = 0;
  long fileSyncs = 0;  // fsync and fdatasync
  long diskSyncs = 0;  // sync and syncfs
};

// The run's own system calls, counted by strace -c.
SystemCalls CountSystemCalls(const std::string& program, const std::vector<std::string>& words,
                             const std::filesystem::path& directory);

// The median and the quartiles of a sample.
struct Spread {
  double median = 0, low = 0, high = 0;
};
Spread SpreadOf(std::vector<double> values);

}  // namespace holva::bench
