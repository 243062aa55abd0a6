// A drill stopped with Ctrl-C or kill leaves nothing behind: SIGINT and
// SIGTERM are blocked in every thread and awaited on one of the drill's
// own, which stops every HOLVA run under way and starts no more, removes
// the directories registered here (the drill's own work directory and the
// hosts' mailroom) and ends the drill with 128 + the signal's number. The
// HOLVA runs it starts get the signals unblocked.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <shared_mutex>

namespace holva::drill {

// Before any other thread starts.
void WatchForInterrupts();
void RemoveOnInterrupt(const std::filesystem::path& directory);
void KeepOnInterrupt(const std::filesystem::path& directory);

// For the runs the drill starts: whether it is being stopped (then no run
// starts), and the runs under way, which a stop kills.
bool Interrupted();
// Held by a thread from its look at Interrupted() until its run is noted:
// many runs start at once, and a stop waits for the starts under way, so
// that it kills every run that started.
std::shared_lock<std::shared_mutex> HoldOffStop();
void NoteRun(pid_t child);
void ForgetRun(pid_t child);
// Once interrupted, the drill ends by the watcher's exit status alone.
void AwaitEndIfInterrupted();

}  // namespace holva::drill
