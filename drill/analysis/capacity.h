// Whether a drill of so many stations fits this machine: its stations'
// directories on the disk that holds the work directory, and what the
// drill keeps of them in memory. A network that does not fit is refused
// before anything is made, instead of filling the disk or the memory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace holva::drill {

// Measured on a mesh of a thousand stations after readiness: 67 KB of
// files and about 250 KB of memory per station (in a build with the
// sanitizers), rounded up for the exercises that follow.
inline constexpr double kDiskBytesPerStation = 128.0 * 1024;
inline constexpr double kMemoryBytesPerStation = 320.0 * 1024;

// The refusal's words when the stations do not fit; nothing when they do
// (or the machine does not say what it has).
std::optional<std::string> TooLargeFor(double stations, double freeDiskBytes,
                                       double availableMemoryBytes);

// What this machine has: free bytes on the file system of `where` (its
// nearest existing parent) and the memory the kernel counts as available.
double FreeDiskBytes(const std::filesystem::path& where);
double AvailableMemoryBytes();

}  // namespace holva::drill
