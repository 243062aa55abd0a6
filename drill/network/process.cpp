#include "drill/network/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>

#include "drill/network/interrupt.h"

extern char** environ;

namespace holva::drill {

namespace {

// The drill's own environment without the settings it gives each run; the
// same for every run, so it is copied once.
const std::vector<std::string>& InheritedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& settings) {
  static std::mutex guard;
  static std::map<std::string, std::vector<std::string>> byNames;
  std::string names;
  for (const auto& setting : settings) names += setting.first + "=";
  const std::lock_guard<std::mutex> lock(guard);
  auto [inherited, isNew] = byNames.try_emplace(names);
  if (!isNew) return inherited->second;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const auto& [name, value] : settings) replaced |= text.rfind(name + "=", 0) == 0;
    if (!replaced) inherited->second.push_back(text);
  }
  return inherited->second;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The inherited environment and the run's own settings, as execve takes
// them; `own` holds the settings' texts.
std::vector<char*> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& settings,
    std::vector<std::string>& own) {
  const std::vector<std::string>& inherited = InheritedEnvironment(settings);
  for (const auto& [name, value] : settings) own.push_back(name + "=" + value);
  std::vector<char*> pointers;
  pointers.reserve(inherited.size() + own.size() + 1);
  for (const std::string& text : inherited) pointers.push_back(const_cast<char*>(text.c_str()));
  for (std::string& text : own) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The child borrows the parent's memory until it execs, so starting it
// copies none of the drill's pages and maps no stack of its own; it does
// nothing but what is safe there, and leaves why it failed in `failure`.
pid_t Start(const char* executable, char* const* argv, char* const* envp, const char* directory,
            int outputEnd, int errorEnd, volatile int& failure) {
  const pid_t child = vfork();
  if (child != 0) return child;
  // The drill blocks SIGINT and SIGTERM to await them on a thread of its
  // own; a HOLVA run gets them as a run started by the host does.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (dup2(outputEnd, STDOUT_FILENO) >= 0 && dup2(errorEnd, STDERR_FILENO) >= 0 &&
      chdir(directory) == 0) {
    execve(executable, argv, envp);
  }
  failure = errno;
  _exit(127);
}

// Both pipes at once, so that neither can fill up while the other is read.
void ReadBoth(int outputEnd, int errorEnd, ProcessResult& result) {
  pollfd ends[2] = {{outputEnd, POLLIN, 0}, {errorEnd, POLLIN, 0}};
  std::string* texts[2] = {&result.output, &result.errors};
  char buffer[4096];
  int open = 2;
  while (open > 0) {
    if (poll(ends, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ends[i].fd = -1;
        --open;
      }
    }
  }
}

// The exit status, or 128 + the signal (which `signal` then holds) as a
// shell gives it.
int WaitFor(pid_t child, int* signal = nullptr) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (signal != nullptr) *signal = WTERMSIG(status);
  return 128 + WTERMSIG(status);
}

}  // namespace

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& words,
                         const std::string& directory,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
  int pipeEnds[2], errorEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0 || pipe2(errorEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> arguments = {executable};
  arguments.insert(arguments.end(), words.begin(), words.end());
  std::vector<char*> argv = Pointers(arguments);
  std::vector<std::string> own;
  std::vector<char*> envp = ChildEnvironment(environment, own);
  volatile int failure = 0;
  // A drill being stopped starts no more runs; the stop kills those under
  // way, which are noted while the stop cannot look.
  std::shared_lock<std::shared_mutex> starting = HoldOffStop();
  if (Interrupted()) {
    for (int end : {pipeEnds[0], pipeEnds[1], errorEnds[0], errorEnds[1]}) close(end);
    throw std::runtime_error("the drill is being stopped");
  }
  const pid_t child = Start(executable.c_str(), argv.data(), envp.data(), directory.c_str(),
                            pipeEnds[1], errorEnds[1], failure);
  if (child > 0) NoteRun(child);
  starting.unlock();
  const int startError = child < 0 ? errno : failure;
  close(pipeEnds[1]);
  close(errorEnds[1]);
  if (startError != 0) {
    close(pipeEnds[0]);
    close(errorEnds[0]);
    if (child > 0) WaitFor(child);
    throw std::runtime_error("cannot start " + executable + ": " + std::strerror(startError));
  }
  ProcessResult result;
  ReadBoth(pipeEnds[0], errorEnds[0], result);
  close(pipeEnds[0]);
  close(errorEnds[0]);
  result.status = WaitFor(child, &result.signal);
  ForgetRun(child);
  return result;
}

}  // namespace holva::drill
