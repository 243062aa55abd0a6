// The one seam between HOLVA and the operating system. Everything that
// touches a file (file_system.h), the clock, randomness, the console or the
// machine's restart goes through these functions. Two implementations exist
// and one is chosen at link time: the real one (holva) and the simulated one
// (holva-sim), which runs the same program on a simulated clock,
// reproducible random numbers and a restart that only ends the process.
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

#include "platform/file_system.h"

namespace holva::platform {

// The operations from here to the clock are the operating system's own on
// both platforms (posix_files.cpp, win32_files.cpp).
// For the station's set-up and check (holva-setup, holva-check): never
// called by a run of HOLVA itself. An existing directory is no error; the parents are made too.
DosError MakeDirectories(const std::string& path);
// Takes every permission of the group and of others away (a directory
// becomes 0700); a link is never followed. Windows keeps access rules,
// which a new file of HOLVA's has for its owner only already: nothing.
DosError MakeOwnerOnly(const std::string& path);
DosError MakeSymbolicLink(const std::string& target, const std::string& link);
// The names in a directory, without "." and "..".
DosError ListDirectory(const std::string& path, std::vector<std::string>* names);
// The character set the sysop's terminal shows the tools' text in. On Linux
// the locale names it: UTF-8, or anything else taken as ASCII, since a
// terminal in another 8-bit set (ISO 8859-1) takes bytes 0x80 to 0x9F for
// controls of its own and has no code page 437 letters. A Windows console
// is UTF-8 or in its OEM code page (437, or 850 with the same Finnish
// letters), which shows the station's bytes as they stand.
enum class TerminalCharset { kUtf8, kCodePage437, kAscii };
TerminalCharset TerminalCharacterSet();
DosError ChangeDirectory(const std::string& path);
// The absolute path of the running program.
std::string OwnProgramPath();

// A user of the machine, as the station's check reads the station as the
// user the host runs as.
struct Account {
  unsigned id = 0;
  unsigned group = 0;  // the user's own group
  std::string name;    // "" for an id the user database does not know
};
// The user this process runs as, the owner of `path` (followed through a
// link, as the host follows it), and the user of that name; nothing on
// Windows, whose access rules are no owner's bits, and nothing for a path
// that is not there or a name that is no user.
std::optional<Account> CurrentAccount();
std::optional<Account> OwnerOf(const std::string& path);
std::optional<Account> AccountNamed(const std::string& name);
// Gives up this process's rights for good and goes on as `account`, with
// its groups: "" when done, else the system's reason.
std::string BecomeAccount(const Account& account);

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
// The same on both platforms (failure_record.cpp, console_buffer.cpp).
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
