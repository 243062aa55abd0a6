/*
 * Runs a program in a given directory and returns what it wrote and how it ended. RunProcess makes
 * two pipes, starts the child, lets ReadBoth collect until both streams end, and only then calls
 * WaitFor: a child blocked on a full pipe would never exit if it were waited for first.
 */
#include "drill/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// Declared outside the namespace, since inside it the name would mean another variable.
extern char** environ;

namespace holva::drill {

namespace {

std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& settings) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    // The "=" keeps the match to the whole name: a setting A replaces an inherited "A=1" but
    // leaves "AB=1".
    for (const auto& [name, value] : settings) replaced |= text.rfind(name + "=", 0) == 0;
    if (!replaced) entries.push_back(text);
  }
  for (const auto& [name, value] : settings) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers lead into the strings themselves, so texts must stay alive and unchanged until the
// spawn is done. The null at the end is how the list's length is known.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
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
      // Any event leads to a read, not just POLLIN: a closed pipe may report only a hang-up, and
      // the read then returns 0.
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // poll skips a negative descriptor, so the ended stream no longer wakes the loop.
        ends[i].fd = -1;
        --open;
      }
    }
  }
}

// An exit with 3 gives 3; a kill by signal 9 gives 128 + 9 = 137, as in a shell.
int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);
}

}  // namespace

ProcessResult RunProcess(const std::string& executable, const std::vector<std::string>& words,
                         const std::string& directory,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
  int pipeEnds[2], errorEnds[2];
  // Close-on-exec keeps these ends out of other children started meanwhile, which would hold the
  // streams open; the dup2 copies below lose the flag.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0 || pipe2(errorEnds, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
  std::vector<std::string> arguments = {executable};
  arguments.insert(arguments.end(), words.begin(), words.end());
  std::vector<std::string> variables = ChildEnvironment(environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(variables);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write ends must go before reading, or the end of the streams would never come.
  close(pipeEnds[1]);
  close(errorEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    close(errorEnds[0]);
    throw std::runtime_error("cannot start " + executable + ": " + std::strerror(spawned));
  }
  ProcessResult result;
  ReadBoth(pipeEnds[0], errorEnds[0], result);
  close(pipeEnds[0]);
  close(errorEnds[0]);
  result.status = WaitFor(child);
  return result;
}

}  // namespace holva::drill
