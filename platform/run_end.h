// A run of HOLVA ends from deep inside an operation (a challenge that waits
// for the operator, a fatal I/O stop, a restart). Ending the run unwinds to
// the program's entry, so that open files are closed, the import lock is
// given back and the console output reaches the host before the exit.
#pragma once

namespace holva::platform {

struct RunEnded {
  int status;
};

[[noreturn]] inline void EndRun(int status) { throw RunEnded{status}; }

}  // namespace holva::platform
