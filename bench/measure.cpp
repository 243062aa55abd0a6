/*
 * Runs a program in a given directory and measures it from outside. The timed run has no tool
 * around it and takes its figures from a steady clock and the kernel's usage record, while the two
 * counting functions read theirs from a tool's text report. Each measurement starts the program
 * anew, so state that a run changes must be set up again before the next.
 */
#include "bench/measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "drill/network/files.h"
#include "drill/network/process.h"

namespace holva::bench {

namespace fs = std::filesystem;

namespace {

std::vector<char*> Arguments(const std::string& program, const std::vector<std::string>& words,
                             std::vector<std::string>& storage) {
  storage = {program};
  storage.insert(storage.end(), words.begin(), words.end());
  std::vector<char*> pointers;
  // Taken only once storage is full, since growing it could move the strings; the pointers hold
  // while the caller keeps storage unchanged.
  for (std::string& word : storage) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

TimedRun RunTimed(const std::string& program, const std::vector<std::string>& words,
                  const fs::path& directory) {
  std::vector<std::string> storage;
  std::vector<char*> argv = Arguments(program, words, storage);
  const std::string where = directory.string();
  const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
  const auto start = std::chrono::steady_clock::now();
  // The child borrows the parent's memory while the parent stands still until execv or _exit, so
  // the strings and argv are built beforehand.
  const pid_t child = vfork();
  if (child == 0) {
    if (dup2(nothing, 1) >= 0 && dup2(nothing, 2) >= 0 && chdir(where.c_str()) == 0) {
      execv(program.c_str(), argv.data());
    }
    // Skips the parent's exit handlers and stdio buffers; a failed redirect, chdir or execv shows
    // as status 127, not as an exception.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  const pid_t waited = child > 0 ? wait4(child, &status, 0, &usage) : -1;
  const auto end = std::chrono::steady_clock::now();
  close(nothing);
  if (waited != child) throw std::runtime_error("cannot run " + program);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  // A run ended by signal 9 gives 128 + 9 = 137.
  return {std::chrono::duration<double, std::milli>(end - start).count(),
          ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss,
          WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

long long CountInstructions(const std::string& program, const std::vector<std::string>& words,
                            const fs::path& directory) {
  std::vector<std::string> arguments = {"--tool=callgrind", "--callgrind-out-file=/dev/null",
                                        program};
  arguments.insert(arguments.end(), words.begin(), words.end());
  const drill::ProcessResult run =
      drill::RunProcess("/usr/bin/valgrind", arguments, directory.string(), {});
  const std::size_t at = run.errors.find("Collected : ");
  if (at == std::string::npos) throw std::runtime_error("callgrind said: " + run.errors);
  // The 12 is the length of the searched text, so the number starts there.
  return std::atoll(run.errors.c_str() + at + 12);
}

SystemCalls CountSystemCalls(const std::string& program, const std::vector<std::string>& words,
                             const fs::path& directory) {
  const fs::path counts =
      fs::temp_directory_path() / ("holva-bench-strace-" + std::to_string(getpid()));
  std::vector<std::string> arguments = {"-c", "-o", counts.string(), program};
  arguments.insert(arguments.end(), words.begin(), words.end());
  drill::RunProcess("/usr/bin/strace", arguments, directory.string(), {});
  std::istringstream table(drill::ReadBytes(counts));
  fs::remove(counts);
  SystemCalls result;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    // Drops the heading and the rule, which start with no digit. The name is taken from the end
    // because the errors column is blank where no call failed.
    if (words.size() < 5 || !std::isdigit(static_cast<unsigned char>(words[0][0]))) continue;
    const long calls = std::atol(words[3].c_str());
    const std::string& name = words.back();
    if (name == "total") result.calls = calls;
    if (name == "fsync" || name == "fdatasync") result.fileSyncs += calls;
    if (name == "sync" || name == "syncfs") result.diskSyncs += calls;
  }
  return result;
}

Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  const auto at = [&](double q) {
    // The index is cut down, not interpolated: ten values give 4.5, 2.25 and 6.75, so places 4, 2
    // and 6.
    return values[static_cast<std::size_t>(q * (values.size() - 1))];
  };
  return {at(0.5), at(0.25), at(0.75)};
}

}  // namespace holva::bench
