// The production restart: the command that the sysop chose when HOLVA was
// built, run through /bin/sh.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"

#ifndef HOLVA_RESTART_COMMAND
#error "HOLVA_RESTART_COMMAND must be set by the build"
#endif

extern char** environ;

namespace holva::platform {

std::string RestartMachine() {
  const char* command = HOLVA_RESTART_COMMAND;
  char shell[] = "/bin/sh";
  char option[] = "-c";
  char* arguments[] = {shell, option, const_cast<char*>(command), nullptr};
  // The command must not inherit what the host left open to HOLVA (its
  // sockets among them): a host started again by the command would find
  // its own port still held by the old one.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, shell, &actions, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::string("cannot start: ") + std::strerror(spawned);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return std::string("lost: ") + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) {
    return "exit status " + std::to_string(WEXITSTATUS(status));
  }
  return "signal " + std::to_string(WTERMSIG(status));
}

}  // namespace holva::platform
