// The production platform: the machine's own files, entropy and station
// lock. Its clock is in real_clock.cpp, its restart in real_restart.cpp;
// the console, the failure record and the set-up's operations are the same
// on both platforms and live beside the operating system's files.
#include <unistd.h>

#include "platform/entropy.h"
#include "platform/machine.h"
#include "platform/os_file_system.h"
#include "platform/platform.h"

namespace holva::platform {

FileSystem& Files() {
  static os::OsFileSystem files;
  return files;
}

std::optional<unsigned> RandomBelow(unsigned bound) { return UniformBelow(bound, EntropyWord); }

int LockStation(int timeoutMilliseconds, int* waitedMilliseconds, std::string* holder) {
  return os::LockStation(timeoutMilliseconds, waitedMilliseconds, holder);
}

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
