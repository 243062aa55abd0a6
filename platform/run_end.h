// A run of HOLVA ends from deep inside an operation (a challenge that waits
// for the operator, a restart, a fatal I/O stop). Ending the run unwinds to
// the program's entry, so that open files are closed, the import lock is
// given back and the console output reaches the host before the exit.
// The ordinary end and the fatal stop are two types: a catch of one never
// takes the other.
#pragma once

#include <string>

namespace holva::platform {

// The ordinary end of a run, with the exit status the host gets.
struct RunEnded {
  int status;
};

// A fatal I/O stop: the DOS error that caused it, and the line for the
// sysop (what failed, and why).
struct FatalStop {
  int dosError;
  std::string report;
};

[[noreturn]] inline void EndRun(int status) { throw RunEnded{status}; }
[[noreturn]] inline void EndRunByFatalStop(int dosError, std::string report) {
  throw FatalStop{dosError, std::move(report)};
}

}  // namespace holva::platform
