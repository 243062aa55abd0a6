// The production platform: the machine's own clock, entropy and disks, and a
// restart by the command that the sysop chose when HOLVA was built.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/console_buffer.h"
#include "platform/entropy.h"
#include "platform/platform.h"
#include "platform/posix_files.h"

#ifndef HOLVA_RESTART_COMMAND
#error "HOLVA_RESTART_COMMAND must be set by the build"
#endif

extern char** environ;

namespace holva::platform {

int OpenFile(const std::string& path, OpenMode mode, FileHandle* file) {
  return posix::OpenFile(path, mode, file);
}
int ReadFile(FileHandle& file, char* buffer, std::size_t capacity, std::size_t* bytesRead) {
  return posix::ReadFile(file, buffer, capacity, bytesRead);
}
int WriteFile(FileHandle& file, std::string_view bytes) { return posix::WriteFile(file, bytes); }
int SeekFile(FileHandle& file, std::int64_t offset) { return posix::SeekFile(file, offset); }
int GetFileSize(FileHandle& file, std::int64_t* size) { return posix::GetFileSize(file, size); }
int TruncateFile(FileHandle& file, std::int64_t size) { return posix::TruncateFile(file, size); }
int SyncFile(FileHandle& file) { return posix::SyncFile(file); }
int CloseFile(FileHandle& file) { return posix::CloseFile(file); }
int EraseFile(const std::string& path) { return posix::EraseFile(path); }
int RenameFile(const std::string& from, const std::string& to) {
  return posix::RenameFile(from, to);
}
int RenameOver(const std::string& from, const std::string& to) {
  return posix::RenameOver(from, to);
}
int CopyFileModeTo(const std::string& from, FileHandle& to) {
  return posix::CopyFileModeTo(from, to);
}
int SyncDirectoryOf(const std::string& path) { return posix::SyncDirectoryOf(path); }
int FileAgeSeconds(const std::string& path, std::int64_t* age) {
  return posix::FileAgeSeconds(path, age);
}
std::string FoundName(const std::string& path) { return posix::ResolveExisting(path); }
FileStatus StatusOf(const std::string& path) { return posix::StatusOf(path); }
int MakeDirectories(const std::string& path) { return posix::MakeDirectories(path); }
int MakeSymbolicLink(const std::string& target, const std::string& link) {
  return posix::MakeSymbolicLink(target, link);
}
int ListDirectory(const std::string& path, std::vector<std::string>* names) {
  return posix::ListDirectory(path, names);
}
bool TerminalIsUtf8() { return posix::TerminalIsUtf8(); }
int ChangeDirectory(const std::string& path) { return posix::ChangeDirectory(path); }
std::string OwnProgramPath() { return posix::OwnProgramPath(); }

LocalTime Now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm local;
  localtime_r(&now.tv_sec, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(now.tv_nsec / 1000000)};
}

void SleepMilliseconds(int milliseconds) {
  timespec pause{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

std::optional<unsigned> RandomBelow(unsigned bound) { return UniformBelow(bound, EntropyWord); }

const FailureReport& LastFailure() { return posix::LastFailure(); }
void WriteDiagnostic(std::string_view line) { WriteToStandardError(line); }
int LockStation(int timeoutMilliseconds, int* waitedMilliseconds) {
  return posix::LockStation(timeoutMilliseconds, waitedMilliseconds);
}

void WriteConsole(std::string_view bytes) { AppendToConsoleBuffer(bytes); }
void FlushConsole() { WriteConsoleBufferToStandardOutput(); }

void SyncAllDisks() { sync(); }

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

void BeginRun() {}
void EndOfRun(int) { FlushConsole(); }

}  // namespace holva::platform
