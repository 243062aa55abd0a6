#include "drill/analysis/capacity.h"

#include <sys/statvfs.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace holva::drill {

namespace {

std::string Megabytes(double bytes) {
  std::ostringstream text;
  text.precision(0);
  text << std::fixed << std::ceil(bytes / (1024 * 1024)) << " MB";
  return text.str();
}

}  // namespace

std::optional<std::string> TooLargeFor(double stations, double freeDiskBytes,
                                       double availableMemoryBytes) {
  const double disk = stations * kDiskBytesPerStation;
  const double memory = stations * kMemoryBytesPerStation;
  const bool diskFits = freeDiskBytes <= 0 || disk <= freeDiskBytes;
  const bool memoryFits = availableMemoryBytes <= 0 || memory <= availableMemoryBytes;
  if (diskFits && memoryFits) return std::nullopt;
  std::ostringstream text;
  text.precision(0);
  text << std::fixed << "a network of " << stations << " stations needs about " << Megabytes(disk)
       << " of disk and " << Megabytes(memory) << " of memory; this machine has "
       << Megabytes(freeDiskBytes) << " free for the work directory and "
       << Megabytes(availableMemoryBytes)
       << " of memory available (a smaller network, or --work on a larger disk)";
  return text.str();
}

double FreeDiskBytes(const std::filesystem::path& where) {
  std::filesystem::path existing = std::filesystem::absolute(where);
  while (!existing.empty() && !std::filesystem::exists(existing)) {
    if (existing == existing.parent_path()) break;
    existing = existing.parent_path();
  }
  struct statvfs info {};
  if (statvfs(existing.c_str(), &info) != 0) return 0;
  return static_cast<double>(info.f_bavail) * static_cast<double>(info.f_frsize);
}

double AvailableMemoryBytes() {
  std::ifstream meminfo("/proc/meminfo");
  for (std::string key; meminfo >> key;) {
    double kilobytes = 0;
    meminfo >> kilobytes;
    if (key == "MemAvailable:") return kilobytes * 1024;
    meminfo.ignore(256, '\n');
  }
  return 0;
}

}  // namespace holva::drill
