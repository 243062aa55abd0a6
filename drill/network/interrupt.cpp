/*
 * Ends the drill from one detached thread, while the other threads enter directories and child
 * processes in lists that the stop walks. One mutex guards both lists. A shared lock, held shared
 * around each start and exclusively by the stop, orders starts against the stop.
 */
#include "drill/network/interrupt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace holva::drill {

namespace {

std::mutex guard;
std::vector<std::filesystem::path> directories;
std::vector<pid_t> runs;
std::atomic<bool> stopping{false};
std::shared_mutex starting;

sigset_t Interrupts() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// A run that the stop did not catch may still write a file into a station
// while its directory is removed: the removal is tried again.
void RemoveEverything() {
  // About five seconds at most: 100 tries, 50 ms apart. The caller holds the guard, so the list
  // stays as it is.
  for (int attempt = 0; attempt < 100; ++attempt) {
    bool left = false;
    for (const std::filesystem::path& directory : directories) {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
      left |= std::filesystem::exists(directory, ignored);
    }
    if (!left) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void Stop(int signal) {
  stopping = true;
  // The flag goes up before the lock is asked for: a start that gets its shared lock later sees
  // the flag.
  const std::unique_lock<std::shared_mutex> noStartUnderWay(starting);
  // What the other threads still print would be a report of nothing.
  const int nothing = open("/dev/null", O_WRONLY);
  dup2(nothing, STDOUT_FILENO);
  dup2(nothing, STDERR_FILENO);
  // Held to the end, since _exit runs no destructors: NoteRun and ForgetRun block from here on.
  const std::lock_guard<std::mutex> lock(guard);
  for (pid_t run : runs) kill(run, SIGKILL);
  RemoveEverything();
  // SIGINT, signal 2, gives status 130.
  _exit(128 + signal);
}

}  // namespace

void WatchForInterrupts() {
  const sigset_t set = Interrupts();
  // A new thread inherits its creator's mask, so this must come before the thread below is made.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    int signal = 0;
    sigwait(&set, &signal);
    Stop(signal);
  }).detach();
}

void RemoveOnInterrupt(const std::filesystem::path& directory) {
  const std::lock_guard<std::mutex> lock(guard);
  directories.push_back(directory);
}

void KeepOnInterrupt(const std::filesystem::path& directory) {
  const std::lock_guard<std::mutex> lock(guard);
  std::erase(directories, directory);
}

bool Interrupted() { return stopping; }

std::shared_lock<std::shared_mutex> HoldOffStop() {
  return std::shared_lock<std::shared_mutex>(starting);
}

void NoteRun(pid_t child) {
  const std::lock_guard<std::mutex> lock(guard);
  runs.push_back(child);
}

void ForgetRun(pid_t child) {
  const std::lock_guard<std::mutex> lock(guard);
  std::erase(runs, child);
}

void AwaitEndIfInterrupted() {
  while (stopping) pause();
}

}  // namespace holva::drill
