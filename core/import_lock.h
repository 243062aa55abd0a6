// The host BBS takes in its import file on its own schedule and deletes it
// when it is done. Every program that writes the file keeps to the host's
// lock convention: while it works on mail.in, a file mail.lck stands beside
// it (the path up to its last dot, then ".lck" in lower case, as the host
// forms it). Without the lock an append could land in a file that the host
// is about to delete, and the mail would be lost.
//
// A lock found present is waited for, a minute at most, sleeping between
// looks; one older than an hour was left by a program that died and is
// removed, and one that cannot be removed is waited for like any other. A
// lock that did not come free in its minute is given up for the rest of
// the run: later writes look once and go on, and one notice says so.
#pragma once

#include <string>

#include "core/run.h"

namespace holva {

// The lock's name for an import file, as the host forms it.
std::string LockNameFor(const std::string& importPath);

class ImportLock {
 public:
  static constexpr int kWaitSeconds = 60;
  static constexpr int kStaleSeconds = 3600;
  static constexpr int kPollMilliseconds = 250;

  // Takes the lock of the import file, waiting for it when it is present.
  ImportLock(const RunContext& run, const std::string& importPath);
  ~ImportLock();
  ImportLock(const ImportLock&) = delete;
  ImportLock& operator=(const ImportLock&) = delete;

  bool held() const { return held_; }

 private:
  enum class Attempt { kTaken, kPresent, kImpossible };
  Attempt TryToTake();
  bool RemovedWhenStale();
  void GiveUp(const RunContext& run, RunState& state);

  std::string lockPath_;
  bool held_ = false;
};

}  // namespace holva
