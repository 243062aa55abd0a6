// The production platform: the machine's own entropy and disks. Its clock
// is in real_clock.cpp, its restart in real_restart.cpp.
#include <unistd.h>

#include "platform/console_buffer.h"
#include "platform/entropy.h"
#include "platform/os_files.h"
#include "platform/platform.h"

namespace holva::platform {

int OpenFile(const std::string& path, OpenMode mode, FileHandle* file) {
  return os::OpenFile(path, mode, file);
}
int ReadFile(FileHandle& file, char* buffer, std::size_t capacity, std::size_t* bytesRead) {
  return os::ReadFile(file, buffer, capacity, bytesRead);
}
int WriteFile(FileHandle& file, std::string_view bytes) { return os::WriteFile(file, bytes); }
int SeekFile(FileHandle& file, std::int64_t offset) { return os::SeekFile(file, offset); }
int GetFileSize(FileHandle& file, std::int64_t* size) { return os::GetFileSize(file, size); }
int TruncateFile(FileHandle& file, std::int64_t size) { return os::TruncateFile(file, size); }
int SyncFile(FileHandle& file) { return os::SyncFile(file); }
int CloseFile(FileHandle& file) { return os::CloseFile(file); }
int EraseFile(const std::string& path) { return os::EraseFile(path); }
int RenameFile(const std::string& from, const std::string& to) { return os::RenameFile(from, to); }
int RenameOver(const std::string& from, const std::string& to) { return os::RenameOver(from, to); }
int CopyFileModeTo(const std::string& from, FileHandle& to) { return os::CopyFileModeTo(from, to); }
int SyncDirectoryOf(const std::string& path) { return os::SyncDirectoryOf(path); }
int FileAgeSeconds(const std::string& path, std::int64_t* age) {
  return os::FileAgeSeconds(path, age);
}
std::string FoundName(const std::string& path) { return os::ResolveExisting(path); }
FileStatus StatusOf(const std::string& path) { return os::StatusOf(path); }
int MakeDirectories(const std::string& path) { return os::MakeDirectories(path); }
int MakeOwnerOnly(const std::string& path) { return os::MakeOwnerOnly(path); }
int MakeSymbolicLink(const std::string& target, const std::string& link) {
  return os::MakeSymbolicLink(target, link);
}
int ListDirectory(const std::string& path, std::vector<std::string>* names) {
  return os::ListDirectory(path, names);
}
bool TerminalIsUtf8() { return os::TerminalIsUtf8(); }
int ChangeDirectory(const std::string& path) { return os::ChangeDirectory(path); }
std::string OwnProgramPath() { return os::OwnProgramPath(); }

std::optional<unsigned> RandomBelow(unsigned bound) { return UniformBelow(bound, EntropyWord); }

const FailureReport& LastFailure() { return os::LastFailure(); }
void WriteDiagnostic(std::string_view line) { WriteToStandardError(line); }
int LockStation(int timeoutMilliseconds, int* waitedMilliseconds, std::string* holder) {
  return os::LockStation(timeoutMilliseconds, waitedMilliseconds, holder);
}

void WriteConsole(std::string_view bytes) { AppendToConsoleBuffer(bytes); }
void FlushConsole() { WriteConsoleBufferToStandardOutput(); }

#ifdef _WIN32
// Every file HOLVA changed was flushed and every rename written through.
void SyncAllDisks() {}
#else
void SyncAllDisks() { sync(); }
#endif

void BeginRun() {}
void EndOfRun(int) {
  FlushConsole();
  os::UnlockStation();
}

}  // namespace holva::platform
