// The simulated platform of holva-sim: real files in the station's directory,
// a clock that moves only when the program waits, reproducible random draws,
// file faults, crashes and power cuts on request, and a restart that ends
// the process with exit status 99 instead of restarting the machine.
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "platform/console_buffer.h"
#include "platform/durable_disk.h"
#include "platform/entropy.h"
#include "platform/failure_record.h"
#include "platform/machine.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"
#include "platform/run_end.h"
#include "platform/sim_control.h"

namespace holva::platform {

namespace {

constexpr int kBadSettingStatus = 64;

struct SimState {
  bool fixedClock = false;
  std::int64_t baseMilliseconds = 0;  // local time, counted as if UTC
  std::int64_t waitedMilliseconds = 0;
  bool seeded = false;
  std::uint64_t randomState = 0;
  int operations = 0;
  int failAt = 0;
  int failError = 0;
  int crashAt = 0;
  int powerCutAt = 0;
  // What the disk holds for certain, followed only when a power cut is asked for.
  std::optional<sim::DurableDisk> disk;
  std::string reportPath;  // where the operations are listed at the end
  std::string kinds;       // one letter a file operation
  std::string listed;      // a line a file operation: its letter and path
  std::string restartFailure;
  sim::OperationKind failKind = sim::OperationKind::kOther;
  int failKindAt = 0;
  int kindCount = 0;
  std::int64_t diskFree = -1;  // bytes the run's writes may still add; -1 no limit
  std::int64_t bytesWritten = 0;
  int stationWait = -1;  // milliseconds; -1: as the program asks
  bool noEntropy = false;
  bool noSync = false;  // syncs are counted and can fail, but not made
  int eraseBefore = 0;  // the file operation before which another program erases
  std::string erasedPath;
};

SimState& State() {
  static SimState state;
  return state;
}

os::OsFileSystem& MachineFiles() {
  static os::OsFileSystem files;
  return files;
}

sim::DurableDisk* Disk() { return State().disk ? &*State().disk : nullptr; }

// The power goes: the disk keeps what it holds for certain, and the process
// ends as killed.
[[noreturn]] void CutPowerAndEnd() {
  Disk()->CutPower();
  os::EndAbruptly();
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back: the simulated clock counts local time as plain milliseconds, so that
// it moves the same on every system, summer time or not.
std::int64_t DaysFromCivil(int year, int month, int day) {
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int yearOfEra = static_cast<int>(year - era * 400);
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

LocalTime CivilFromMilliseconds(std::int64_t milliseconds) {
  std::int64_t days = milliseconds / 86400000;
  std::int64_t rest = milliseconds % 86400000;
  if (rest < 0) rest += 86400000, --days;
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int dayOfEra = static_cast<int>(days - era * 146097);
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int shiftedMonth = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
  const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
  const int year = static_cast<int>(yearOfEra + era * 400) + (month <= 2);
  const int ofDay = static_cast<int>(rest);
  return {year, month, day, ofDay / 3600000, ofDay / 60000 % 60, ofDay / 1000 % 60, ofDay % 1000};
}

std::int64_t MillisecondsOf(const LocalTime& t) {
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return ((days * 24 + t.hour) * 60 + t.minute) * 60000 + std::int64_t{t.second} * 1000 +
         t.millisecond;
}

// The simulated clock's local time: the fixed start or the machine's time,
// moved on by every wait of the run.
std::int64_t SimulatedMilliseconds() {
  const SimState& state = State();
  const std::int64_t base = state.fixedClock ? state.baseMilliseconds : MillisecondsOf(os::Now());
  return base + state.waitedMilliseconds;
}

std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

char KindLetter(sim::OperationKind kind) {
  static const char kLetters[] = "orwsceRMx";  // in the order of OperationKind
  return kLetters[static_cast<int>(kind)];
}

DosError Injected(int error, sim::OperationKind kind, const std::string& path) {
  static const char* const kNames[] = {"open",  "read",   "write",       "sync",          "close",
                                       "erase", "rename", "rename over", "file operation"};
  RecordFailure(error, kNames[static_cast<int>(kind)], path, "injected by holva-sim");
  return DosError(error);
}

FileSystem& UncountedFiles();

// Every file operation passes here: it is counted, and it is where an
// injected fault or crash strikes, or another program's erase comes first.
DosError Counted(sim::OperationKind kind, const std::string& path) {
  SimState& state = State();
  ++state.operations;
  if (state.operations == state.eraseBefore) {
    static_cast<void>(UncountedFiles().Erase(state.erasedPath));
  }
  if (!state.reportPath.empty()) {
    state.kinds += KindLetter(kind);
    state.listed += std::string(1, KindLetter(kind)) + " " + path + "\n";
  }
  if (state.failKindAt > 0 && kind == state.failKind && ++state.kindCount == state.failKindAt) {
    return Injected(state.failError, kind, path);
  }
  if (state.operations == state.crashAt) {
    os::EndAbruptly();
  }
  if (state.operations == state.powerCutAt) CutPowerAndEnd();
  if (state.operations == state.failAt) return Injected(state.failError, kind, path);
  return DosError::None();
}

// A full disk: the part of a write that still fits is written, then the
// write fails, as a real file system does.
DosError WriteWithinDiskFree(FileSystem& files, FileHandle& file, std::string_view bytes) {
  SimState& state = State();
  state.bytesWritten += static_cast<std::int64_t>(bytes.size());
  if (state.diskFree < 0 || static_cast<std::int64_t>(bytes.size()) <= state.diskFree) {
    if (state.diskFree >= 0) state.diskFree -= static_cast<std::int64_t>(bytes.size());
    return files.Write(file, bytes);
  }
  const std::size_t fits = static_cast<std::size_t>(state.diskFree);
  state.diskFree = 0;
  if (const DosError error = files.Write(file, bytes.substr(0, fits)); !error.ok()) return error;
  RecordFailure(dos::kWriteFailure, "write", file.path, "No space left on device (holva-sim)");
  return DosError(dos::kWriteFailure);
}

bool IsPlainFile(const FileStatus& status) {
  return status.exists && !status.directory && !status.symbolicLink;
}

bool ParseInt(std::string_view text, long long* value) {
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

[[noreturn]] void BadSetting(const char* name, const char* value) {
  std::fprintf(stderr, "holva-sim: %s has a bad value: '%s'\n", name, value);
  std::_Exit(kBadSettingStatus);
}

void ReadEnvironment() {
  if (const char* clock = std::getenv("HOLVA_SIM_CLOCK")) {
    const auto start = sim::ParseClock(clock);
    if (!start) BadSetting("HOLVA_SIM_CLOCK", clock);
    sim::SetClock(*start);
  }
  if (const char* seed = std::getenv("HOLVA_SIM_SEED")) {
    long long value = 0;
    if (!ParseInt(seed, &value)) BadSetting("HOLVA_SIM_SEED", seed);
    sim::SetSeed(static_cast<std::uint64_t>(value));
  }
  if (const char* fail = std::getenv("HOLVA_SIM_FAIL")) {
    const auto failure = sim::ParseFailure(fail);
    if (!failure) BadSetting("HOLVA_SIM_FAIL", fail);
    sim::InjectFailure(failure->operation, failure->dosError);
  }
  if (const char* crash = std::getenv("HOLVA_SIM_CRASH")) {
    long long value = 0;
    if (!ParseInt(crash, &value) || value < 1) BadSetting("HOLVA_SIM_CRASH", crash);
    State().crashAt = static_cast<int>(value);
  }
  if (const char* cut = std::getenv("HOLVA_SIM_POWER_CUT")) {
    long long value = 0;
    if (!ParseInt(cut, &value) || value < 1) BadSetting("HOLVA_SIM_POWER_CUT", cut);
    State().powerCutAt = static_cast<int>(value);
    sim::FollowDurableDisk();
  }
  if (const char* report = std::getenv("HOLVA_SIM_REPORT_OPS")) State().reportPath = report;
  if (const char* free = std::getenv("HOLVA_SIM_DISK_FREE")) {
    long long value = 0;
    if (!ParseInt(free, &value) || value < 0) BadSetting("HOLVA_SIM_DISK_FREE", free);
    State().diskFree = value;
  }
  if (std::getenv("HOLVA_SIM_NO_ENTROPY")) State().noEntropy = true;
  if (std::getenv("HOLVA_SIM_NO_SYNC")) State().noSync = true;
  if (const char* wait = std::getenv("HOLVA_SIM_STATION_WAIT")) {
    long long value = 0;
    if (!ParseInt(wait, &value) || value < 0) BadSetting("HOLVA_SIM_STATION_WAIT", wait);
    State().stationWait = static_cast<int>(value);
  }
}

}  // namespace

namespace sim {

void Reset() {
  State() = SimState{};
  TakeConsoleBuffer();
}

void SetClock(const LocalTime& start) {
  State().fixedClock = true;
  State().baseMilliseconds = MillisecondsOf(start);
  State().waitedMilliseconds = 0;
}

void SetSeed(std::uint64_t seed) {
  State().seeded = true;
  State().randomState = seed;
}

void InjectFailure(int operation, int dosError) {
  State().failAt = operation;
  State().failError = dosError;
}

void EraseBefore(int operation, const std::string& path) {
  State().eraseBefore = operation;
  State().erasedPath = path;
}

void InjectFailureOn(OperationKind kind, int nth, int dosError) {
  State().failKind = kind;
  State().failKindAt = nth;
  State().kindCount = 0;
  State().failError = dosError;
}

int FileOperationCount() { return State().operations; }

void FollowDurableDisk() { State().disk.emplace(MachineFiles()); }

void CutPower() {
  if (Disk() != nullptr) Disk()->CutPower();
}

void FailRestart(const std::string& reason) { State().restartFailure = reason; }

void SetDiskFree(std::int64_t bytes) { State().diskFree = bytes; }

void FailRandomNumbers() { State().noEntropy = true; }

std::string TakeConsoleOutput() { return TakeConsoleBuffer(); }

std::optional<LocalTime> ParseClock(std::string_view text) {
  // YYYY-MM-DD HH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  long long year, month, day, hour, minute, second;
  if (!ParseInt(text.substr(0, 4), &year) || !ParseInt(text.substr(5, 2), &month) ||
      !ParseInt(text.substr(8, 2), &day) || !ParseInt(text.substr(11, 2), &hour) ||
      !ParseInt(text.substr(14, 2), &minute) || !ParseInt(text.substr(17, 2), &second)) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  return LocalTime{static_cast<int>(year),
                   static_cast<int>(month),
                   static_cast<int>(day),
                   static_cast<int>(hour),
                   static_cast<int>(minute),
                   static_cast<int>(second),
                   0};
}

std::optional<Failure> ParseFailure(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  long long operation = 0, error = 0;
  if (!ParseInt(text.substr(0, colon), &operation) || !ParseInt(text.substr(colon + 1), &error) ||
      operation < 1 || error < 1 || error > 255) {
    return std::nullopt;
  }
  return Failure{static_cast<int>(operation), static_cast<int>(error)};
}

}  // namespace sim

namespace {

// The operating system's files, each operation counted first: where the
// count meets an injected fault, the fault is the operation's result and
// the file is left as it was; where it meets the crash, the process ends.
// When a power cut is asked for, the durable disk hears of every operation
// that changes a file or a name, and of every sync.
class CountedFileSystem final : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  DosError Open(const std::string& path, OpenMode mode, FileHandle* file) override {
    if (const DosError fault = Counted(sim::OperationKind::kOpen, path); !fault.ok()) return fault;
    return Followed(path, mode, file, [&] { return target().Open(path, mode, file); });
  }
  DosError OpenNotThroughLink(const std::string& path, OpenMode mode, FileHandle* file) override {
    if (const DosError fault = Counted(sim::OperationKind::kOpen, path); !fault.ok()) return fault;
    return Followed(path, mode, file,
                    [&] { return target().OpenNotThroughLink(path, mode, file); });
  }
  DosError Read(FileHandle& file, char* buffer, std::size_t capacity,
                std::size_t* bytesRead) override {
    *bytesRead = 0;
    if (const DosError fault = Counted(sim::OperationKind::kRead, file.path); !fault.ok()) {
      return fault;
    }
    return target().Read(file, buffer, capacity, bytesRead);
  }
  DosError Write(FileHandle& file, std::string_view bytes) override {
    if (const DosError fault = Counted(sim::OperationKind::kWrite, file.path); !fault.ok()) {
      return fault;
    }
    return WriteWithinDiskFree(target(), file, bytes);
  }
  DosError Seek(FileHandle& file, std::int64_t offset) override {
    if (const DosError fault = Counted(sim::OperationKind::kOther, file.path); !fault.ok()) {
      return fault;
    }
    return target().Seek(file, offset);
  }
  DosError Size(FileHandle& file, std::int64_t* size) override {
    if (const DosError fault = Counted(sim::OperationKind::kOther, file.path); !fault.ok()) {
      return fault;
    }
    return target().Size(file, size);
  }
  DosError Truncate(FileHandle& file, std::int64_t size) override {
    if (const DosError fault = Counted(sim::OperationKind::kOther, file.path); !fault.ok()) {
      return fault;
    }
    return target().Truncate(file, size);
  }
  // A drill of simulated stations need not wait for the disk: it asks that
  // syncs be counted (a sweep still fails and crashes at them) but not made.
  DosError Sync(FileHandle& file) override {
    if (const DosError fault = Counted(sim::OperationKind::kSync, file.path); !fault.ok()) {
      return fault;
    }
    const DosError error = State().noSync ? DosError::None() : target().Sync(file);
    if (error.ok() && Disk() != nullptr) Disk()->Synced(file);
    return error;
  }
  DosError Close(FileHandle& file) override {
    const DosError fault = Counted(sim::OperationKind::kClose, file.path);
    if (Disk() != nullptr) Disk()->Closed(file);
    if (!fault.ok()) {
      static_cast<void>(target().Close(file));  // the descriptor is gone all the same
      return fault;
    }
    return target().Close(file);
  }
  DosError Erase(const std::string& path) override {
    if (const DosError fault = Counted(sim::OperationKind::kErase, path); !fault.ok()) return fault;
    const FileStatus before = Noted(target().FoundName(path));
    const DosError error = target().Erase(path);
    if (error.ok() && Disk() != nullptr) Disk()->Unlinked(before);
    return error;
  }
  DosError Rename(const std::string& from, const std::string& to) override {
    if (const DosError fault = Counted(sim::OperationKind::kRename, from); !fault.ok())
      return fault;
    Noted(target().FoundName(from));
    Noted(to);
    return target().Rename(from, to);
  }
  // ext4 writes a file out at once when it is renamed over another (its
  // guard for programs that replace files without syncing them), which is
  // the very wait a drill without syncs does without: there the old file is
  // erased first and the rename replaces nothing. No call sees the name
  // missing: a simulated crash comes only between two operations, and the
  // drill runs one call of a station at a time.
  DosError RenameOver(const std::string& from, const std::string& to) override {
    if (const DosError fault = Counted(sim::OperationKind::kRenameOver, to); !fault.ok()) {
      return fault;
    }
    const FileStatus moved = Noted(from);
    const FileStatus replaced = Noted(to);
    bool unlinked = false;
    if (State().noSync && IsPlainFile(target().StatusOf(to))) unlinked = target().Erase(to).ok();
    const DosError error = target().RenameOver(from, to);
    unlinked |= error.ok() && IsPlainFile(replaced) && replaced.inode != moved.inode;
    if (unlinked && Disk() != nullptr) Disk()->Unlinked(replaced);
    return error;
  }
  DosError CopyModeTo(const std::string& from, FileHandle& to) override {
    if (const DosError fault = Counted(sim::OperationKind::kOther, to.path); !fault.ok()) {
      return fault;
    }
    return target().CopyModeTo(from, to);
  }
  DosError SyncDirectoryOf(const std::string& path) override {
    if (const DosError fault = Counted(sim::OperationKind::kOther, path); !fault.ok()) return fault;
    const DosError error = State().noSync ? DosError::None() : target().SyncDirectoryOf(path);
    if (error.ok() && Disk() != nullptr) Disk()->DirectorySynced(path);
    return error;
  }
  DosError AgeSeconds(const std::string& path, std::int64_t* age) override {
    if (const DosError fault = Counted(sim::OperationKind::kOther, path); !fault.ok()) return fault;
    return target().AgeSeconds(path, age);
  }
  // Looking a name up or at a file changes nothing: FoundName and StatusOf
  // are forwarded as they are, not counted, never faulted.

 private:
  // What stands under the name before an operation changes it, noted by the
  // durable disk when there is one.
  FileStatus Noted(const std::string& name) {
    return Disk() != nullptr ? Disk()->BeforeChange(name) : FileStatus{};
  }

  // An open for writing, followed by the durable disk: a new file (or a
  // name emptied and made anew) holds nothing on the disk until synced.
  template <typename Open>
  DosError Followed(const std::string& path, OpenMode mode, FileHandle* file, const Open& open) {
    if (Disk() == nullptr || mode == OpenMode::kRead) return open();
    const bool exactName = mode == OpenMode::kRemoveAndCreate || mode == OpenMode::kCreateExclusive;
    const FileStatus before = Noted(exactName ? path : target().FoundName(path));
    const DosError error = open();
    const bool createdAnew = exactName || (mode == OpenMode::kAppendOrCreate && !before.exists);
    if (error.ok()) Disk()->OpenedForWriting(*file, before, createdAnew);
    return error;
  }
};

CountedFileSystem& TheCountedFiles() {
  static CountedFileSystem files(MachineFiles());
  return files;
}

// The files under the count: what another program changes, HOLVA's
// platform neither counts nor tells the durable disk.
FileSystem& UncountedFiles() { return TheCountedFiles().target(); }

}  // namespace

FileSystem& Files() { return TheCountedFiles(); }

namespace sim {

MemoryFileSystem& MemoryFiles() {
  // On the simulated clock, so that the files' ages move with the run.
  static MemoryFileSystem files(SimulatedMilliseconds);
  return files;
}

void UseMemoryFiles() { TheCountedFiles().ForwardTo(MemoryFiles()); }

}  // namespace sim

LocalTime Now() { return CivilFromMilliseconds(SimulatedMilliseconds()); }

void SleepMilliseconds(int milliseconds) { State().waitedMilliseconds += milliseconds; }

std::optional<unsigned> RandomBelow(unsigned bound) {
  SimState& state = State();
  if (state.noEntropy) {
    RecordFailure(162, "getrandom", "", "no entropy (HOLVA_SIM_NO_ENTROPY)");
    return std::nullopt;
  }
  if (!state.seeded) return UniformBelow(bound, EntropyWord);
  return UniformBelow(
      bound, [&state] { return std::optional<std::uint64_t>(SplitMix64(state.randomState)); });
}

// The lock is real: two holva-sim runs in one station wait for each other
// on the machine's clock, as two runs of holva do.
int LockStation(int timeoutMilliseconds, int* waitedMilliseconds, std::string* holder) {
  const int wait = State().stationWait;
  return os::LockStation(wait >= 0 ? wait : timeoutMilliseconds, waitedMilliseconds, holder);
}

// Everything written so far reaches the disk, as the machine's sync of
// all disks makes it.
void SyncAllDisks() {
  if (Disk() != nullptr) Disk()->EverythingSynced();
}

std::string RestartMachine() {
  if (!State().restartFailure.empty()) return State().restartFailure;
  EndRun(sim::kRestartStatus);
}

void BeginRun() { ReadEnvironment(); }

// The count of the run's file operations and their kinds, one letter each
// (o open, r read, w write, s sync, c close, e erase, R rename, M rename
// over, x other), for a sweep that fails or crashes each in turn; then the
// number of bytes the run wrote, for a sweep of full disks; then each
// operation on a line of its own, its letter and the file's path.
void EndOfRun(int) {
  FlushConsole();
  const SimState& state = State();
  // In binary: the tests read it with the same line ends on every system.
  std::FILE* report =
      state.reportPath.empty() ? nullptr : std::fopen(state.reportPath.c_str(), "wb");
  if (report != nullptr) {
    std::fprintf(report, "%d %s %lld\n", state.operations, state.kinds.c_str(),
                 static_cast<long long>(state.bytesWritten));
    std::fputs(state.listed.c_str(), report);
    std::fclose(report);
  }
  // A power cut beyond the run's operations comes when the run has ended
  // and the host has its output and its exit status.
  if (Disk() != nullptr && state.powerCutAt > state.operations) Disk()->CutPower();
  os::UnlockStation();
}

}  // namespace holva::platform
