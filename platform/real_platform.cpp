// The production platform: the machine's own entropy and disks. Its clock
// is in real_clock.cpp, its restart in real_restart.cpp.
#include <unistd.h>

#include "platform/console_buffer.h"
#include "platform/entropy.h"
#include "platform/platform.h"
#include "platform/posix_files.h"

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

std::optional<unsigned> RandomBelow(unsigned bound) { return UniformBelow(bound, EntropyWord); }

const FailureReport& LastFailure() { return posix::LastFailure(); }
void WriteDiagnostic(std::string_view line) { WriteToStandardError(line); }
int LockStation(int timeoutMilliseconds, int* waitedMilliseconds) {
  return posix::LockStation(timeoutMilliseconds, waitedMilliseconds);
}

void WriteConsole(std::string_view bytes) { AppendToConsoleBuffer(bytes); }
void FlushConsole() { WriteConsoleBufferToStandardOutput(); }

void SyncAllDisks() { sync(); }

void BeginRun() {}
void EndOfRun(int) { FlushConsole(); }

}  // namespace holva::platform
