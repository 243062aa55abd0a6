// A run of HOLVA ends from deep inside an operation (a challenge that waits
// for the operator, a fatal I/O stop, a restart). Ending the run unwinds to
// the program's entry, so that open files are closed, the import lock is
// given back and the console output reaches the host before the exit.
#pragma once

#include <string>

namespace holva::platform {

struct RunEnded {
  int status;
  bool fatalStop = false;
  std::string report;  // a fatal stop's line for the sysop: what failed, and why
};

[[noreturn]] inline void EndRun(int status) { throw RunEnded{status, false, {}}; }
[[noreturn]] inline void EndRunByFatalStop(int status, std::string report) {
  throw RunEnded{status, true, std::move(report)};
}

}  // namespace holva::platform
