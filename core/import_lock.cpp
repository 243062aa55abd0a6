#include "core/import_lock.h"

#include "core/event_log.h"
#include "core/filled_text.h"
#include "core/owned_file.h"
#include "core/texts.h"
#include "platform/platform.h"

namespace holva {

std::string LockNameFor(const std::string& importPath) {
  // Exactly as the host forms it: the path up to its last dot, and ".lck".
  const std::size_t dot = importPath.rfind('.');
  return (dot == std::string::npos ? importPath : importPath.substr(0, dot)) + ".lck";
}

ImportLock::ImportLock(const RunContext& run, const std::string& importPath)
    : lockPath_(LockNameFor(platform::Files().FoundName(importPath))) {
  const int wait = run.state->importLockGivenUp ? 0 : kWaitSeconds * 1000;
  for (int waited = 0;; waited += kPollMilliseconds) {
    Attempt attempt = TryToTake();
    if (attempt == Attempt::kPresent && RemovedWhenStale()) attempt = TryToTake();
    if (attempt == Attempt::kTaken) {
      held_ = true;
      return;
    }
    // Without a directory or the right to write in it there is nothing to
    // lock; the import file's own operation reports what is wrong.
    if (attempt == Attempt::kImpossible) return;
    if (waited >= wait) {
      GiveUp(run, *run.state);
      return;
    }
    platform::SleepMilliseconds(kPollMilliseconds);
  }
}

void ImportLock::GiveUp(const RunContext& run, RunState& state) {
  if (state.importLockGivenUp) return;
  state.importLockGivenUp = true;
  LogEvent(run, Filled(texts::kImportLockGivenUp, {String255::FromBytes(lockPath_)}));
}

ImportLock::~ImportLock() {
  // A lock that cannot be erased stays for the sysop: holva-check names it,
  // and the next run waits its minute and goes on without it.
  if (held_) static_cast<void>(platform::Files().Erase(lockPath_));
}

// A lock that the open found but the look after it did not was the host's,
// released in between: the open is tried once more, so that only a lock
// that cannot be made (no directory, no right to write) goes without one.
ImportLock::Attempt ImportLock::TryToTake() {
  for (int look = 0; look < 2; ++look) {
    OwnedFile lock;
    if (lock.Open(lockPath_, platform::OpenMode::kCreateExclusive).ok()) {
      lock.CloseQuietly();
      return Attempt::kTaken;
    }
    std::int64_t age = 0;
    if (platform::Files().AgeSeconds(lockPath_, &age).ok()) return Attempt::kPresent;
  }
  return Attempt::kImpossible;
}

// Whether the lock is gone now: it went meanwhile, or it was stale and
// could be removed.
bool ImportLock::RemovedWhenStale() {
  std::int64_t age = 0;
  if (!platform::Files().AgeSeconds(lockPath_, &age).ok()) return true;
  if (age < kStaleSeconds) return false;
  return platform::Files().Erase(lockPath_).ok();
}

}  // namespace holva
