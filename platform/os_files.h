// File operations of the operating system with DOS semantics and DOS error
// numbers, and the machine's clock: posix_files.cpp on Linux, win32_files.cpp
// on Windows.
// Both platforms use them: the simulated one adds its fault injection on top.
#pragma once

#include <string>

#include "platform/platform.h"

namespace holva::platform::os {

std::string ResolveExisting(const std::string& path);

[[nodiscard]] int OpenFile(const std::string& path, OpenMode mode, FileHandle* file);
[[nodiscard]] int ReadFile(FileHandle& file, char* buffer, std::size_t capacity,
                           std::size_t* bytesRead);
[[nodiscard]] int WriteFile(FileHandle& file, std::string_view bytes);
[[nodiscard]] int SeekFile(FileHandle& file, std::int64_t offset);
[[nodiscard]] int GetFileSize(FileHandle& file, std::int64_t* size);
[[nodiscard]] int TruncateFile(FileHandle& file, std::int64_t size);
[[nodiscard]] int SyncFile(FileHandle& file);
[[nodiscard]] int CloseFile(FileHandle& file);
[[nodiscard]] int EraseFile(const std::string& path);
[[nodiscard]] int RenameFile(const std::string& from, const std::string& to);
[[nodiscard]] int RenameOver(const std::string& from, const std::string& to);
[[nodiscard]] int CopyFileModeTo(const std::string& from, FileHandle& to);
[[nodiscard]] int SyncDirectoryOf(const std::string& path);
[[nodiscard]] int FileAgeSeconds(const std::string& path, std::int64_t* age);
[[nodiscard]] int LockStation(int timeoutMilliseconds, int* waitedMilliseconds,
                              std::string* holder);
// Gives the station back before the process ends, so that the next run
// finds it free however long the system takes to tear the process down.
void UnlockStation();
FileStatus StatusOf(const std::string& path);
[[nodiscard]] int MakeDirectories(const std::string& path);
[[nodiscard]] int MakeOwnerOnly(const std::string& path);
[[nodiscard]] int MakeSymbolicLink(const std::string& target, const std::string& link);
[[nodiscard]] int ListDirectory(const std::string& path, std::vector<std::string>* names);
bool TerminalIsUtf8();
[[nodiscard]] int ChangeDirectory(const std::string& path);
std::string OwnProgramPath();
// `size` bytes of the system's entropy; the DOS error 162 when it has none.
int FillWithEntropy(char* bytes, std::size_t size);

// The machine's local time to the millisecond, and a sleep of the machine.
LocalTime MachineLocalTime();
void SleepMachine(int milliseconds);
// Ends the process at once, as a power cut would end the program: no buffer
// is written and no file is closed in order.
[[noreturn]] void EndAbruptly();

// The record of the last failure, which every failing operation above
// overwrites; the simulated platform records its injected faults here too.
void RecordFailure(int dosError, std::string operation, std::string path, std::string reason);
const FailureReport& LastFailure();

}  // namespace holva::platform::os
