// Controls of the simulated platform. holva-sim sets them from its
// environment at the start of a run (HOLVA_SIM_CLOCK, HOLVA_SIM_SEED,
// HOLVA_SIM_FAIL, HOLVA_SIM_CRASH, HOLVA_SIM_POWER_CUT, HOLVA_SIM_REPORT_OPS=FILE,
// HOLVA_SIM_DISK_FREE=BYTES, HOLVA_SIM_NO_ENTROPY, HOLVA_SIM_NO_SYNC,
// HOLVA_SIM_STATION_WAIT=MS);
// tests that run the program's operations in process set them directly.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/memory_file_system.h"
#include "platform/platform.h"

namespace holva::platform::sim {

// The exit status of holva-sim's restart: the run ends there, as the
// machine's restart would end it.
inline constexpr int kRestartStatus = 99;

// Back to a fresh run: real clock, entropy, no faults, nothing counted.
void Reset();
// The clock starts at this local time and then moves only by waits.
void SetClock(const LocalTime& start);
// Random draws repeat for the same seed.
void SetSeed(std::uint64_t seed);
// The file operation with this number (counted from 1) fails with the error.
void InjectFailure(int operation, int dosError);
// The n-th operation of one kind fails with the error.
enum class OperationKind {
  kOpen,
  kRead,
  kWrite,
  kSync,
  kClose,
  kErase,
  kRename,
  kRenameOver,
  kOther
};
void InjectFailureOn(OperationKind kind, int nth, int dosError);
// Just before the file operation with this number (counted from 1) another
// program erases the file, as the host removes its lock between two looks
// of HOLVA's. Not told to the durable disk, which cannot follow it.
void EraseBefore(int operation, const std::string& path);
int FileOperationCount();
// From now on the durable disk (durable_disk.h) follows every change of the
// machine's files, as HOLVA_SIM_POWER_CUT=K has it follow a run's: at the
// K-th file operation the power goes, the files are put back to what the
// disk holds for certain, and the process ends as killed; a run of fewer
// operations loses the power just after its end, when the host has its
// output and exit status. CutPower puts the files back in the test's own
// process, which goes on.
void FollowDurableDisk();
void CutPower();
// The run's writes may add this many bytes in all before the disk is full.
void SetDiskFree(std::int64_t bytes);
// The operating system has no random numbers to give.
void FailRandomNumbers();
// The restart reports this failure instead of ending the run with 99.
void FailRestart(const std::string& reason);
std::string TakeConsoleOutput();
// From now on the process's files are in memory (MemoryFiles), counted and
// faulted as the operating system's would be; for the fuzz targets, which
// lay their station out there.
void UseMemoryFiles();
MemoryFileSystem& MemoryFiles();

// "YYYY-MM-DD HH:MM:SS", as HOLVA_SIM_CLOCK gives it.
std::optional<LocalTime> ParseClock(std::string_view text);
// "K:N", as HOLVA_SIM_FAIL gives it.
struct Failure {
  int operation;
  int dosError;
};
std::optional<Failure> ParseFailure(std::string_view text);

}  // namespace holva::platform::sim
