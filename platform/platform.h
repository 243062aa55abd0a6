// The one seam between HOLVA and the operating system. Everything that
// touches a file, the clock, randomness, the console or the machine's
// restart goes through these functions. Two implementations exist and one is
// chosen at link time: the real one (holva) and the simulated one
// (holva-sim), which runs the same program on a simulated clock, reproducible
// random numbers and a restart that only ends the process.
//
// File functions return a DOS error number, 0 for success, so that every
// failure the program reports reads as the host BBS and its sysops expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace holva::platform {

enum class OpenMode {
  kRead,       // an existing file, read only
  kReadWrite,  // an existing file, read and write, not truncated
  // A new file of its own, readable by the owner only, under exactly this
  // name: a file or link of that name is removed first, never followed.
  kCreateNew,
  kCreateExclusive,  // created only when no file of that name exists
  kAppend,           // an existing file; every write lands at its end
  kAppendOrCreate,   // as kAppend, created when missing, never truncated
};

struct FileHandle {
  int descriptor = -1;
  std::string path;     // the name the file was found or created under
  bool append = false;  // every write lands at the end (Windows asks at each)
  bool IsOpen() const { return descriptor >= 0; }
};

// Names are looked up as DOS did: when no file has the exact name, the one
// file of the directory whose name matches ignoring case is taken.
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
// DOS rename: never replaces an existing file and never crosses file systems.
[[nodiscard]] int RenameFile(const std::string& from, const std::string& to);
// Atomic replacement: `from` takes the place of `to` in one step.
[[nodiscard]] int RenameOver(const std::string& from, const std::string& to);
// Gives the open file `to` the permission bits (and, where allowed, the
// owner) of the file `from`; nothing is ever changed through a path.
[[nodiscard]] int CopyFileModeTo(const std::string& from, FileHandle& to);
[[nodiscard]] int SyncDirectoryOf(const std::string& path);
// Seconds since the file was last modified.
[[nodiscard]] int FileAgeSeconds(const std::string& path, std::int64_t* age);
// The name under which an existing file is found, or the name as given.
std::string FoundName(const std::string& path);

// For the station's set-up and check (holva-setup, holva-check): never
// called by a run of HOLVA itself.
struct FileStatus {
  bool exists = false;
  bool directory = false;
  bool symbolicLink = false;
  unsigned permissions = 0;  // the mode's permission bits, 07777
  std::int64_t size = 0;
  std::uint64_t device = 0, inode = 0;  // the same file under two names has the same
};
FileStatus StatusOf(const std::string& path);
// An existing directory is no error; the parents are made too.
[[nodiscard]] int MakeDirectories(const std::string& path);
// Takes every permission of the group and of others away (a directory
// becomes 0700); a link is never followed. Windows keeps access rules,
// which a new file of HOLVA's has for its owner only already: nothing.
[[nodiscard]] int MakeOwnerOnly(const std::string& path);
[[nodiscard]] int MakeSymbolicLink(const std::string& target, const std::string& link);
// The names in a directory, without "." and "..".
[[nodiscard]] int ListDirectory(const std::string& path, std::vector<std::string>* names);
// Whether the terminal's character set, as the locale names it, is UTF-8.
bool TerminalIsUtf8();
[[nodiscard]] int ChangeDirectory(const std::string& path);
// The absolute path of the running program.
std::string OwnProgramPath();

struct LocalTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  int millisecond = 0;
};
LocalTime Now();
void SleepMilliseconds(int milliseconds);
// A uniformly drawn number from 0 to bound - 1; nothing when the operating
// system cannot supply random numbers.
std::optional<unsigned> RandomBelow(unsigned bound);

// What the operating system said when a file operation last failed, for
// the sysop: the operation, the file and the system's own reason.
struct FailureReport {
  int dosError = 0;
  std::string operation;  // "open", "read", "write", ...
  std::string path;
  std::string reason;
};
const FailureReport& LastFailure();
// A line for the sysop that never reaches the operator's screen.
void WriteDiagnostic(std::string_view line);

// One run at a time per station: an exclusive lock, held until the process
// ends (a killed run never leaves it behind), that only the station's own
// user can take: on Linux an advisory lock on the lock file HOLVA.LCK in the
// working directory, the owner's alone (0600) and never opened through a
// link. Waits up to `timeoutMilliseconds` for another run to end; 0 when
// taken, else the DOS error. `waitedMilliseconds` tells how long it waited,
// `holder` which program held it when it did ("holva-sim (PID 1234)"), or
// nothing when that cannot be told.
inline constexpr const char* kStationLockFile = "HOLVA.LCK";
[[nodiscard]] int LockStation(int timeoutMilliseconds, int* waitedMilliseconds,
                              std::string* holder);

void WriteConsole(std::string_view bytes);
void FlushConsole();

// Commits every file system's buffers to disk.
void SyncAllDisks();
// Restarts the machine so that the host comes up in its new mode. Returns an
// empty text when the restart is under way, otherwise a short technical
// reason (ASCII) why it could not be done.
std::string RestartMachine();

// Called once at the start of a run with the process's own arguments.
void BeginRun();
// Called once when the run ends, with its exit status.
void EndOfRun(int status);

}  // namespace holva::platform
