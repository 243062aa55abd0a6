// HOLVA's process entry, the same for holva and holva-sim: only the platform
// that is linked in differs.
#include "core/entry.h"
#include "platform/platform.h"
#include "platform/run_end.h"

int main(int argc, char** argv) {
  holva::platform::BeginRun();
  int status = 0;
  try {
    status = holva::RunProgram(holva::CommandLine::FromMain(argc, argv));
  } catch (const holva::platform::RunEnded& end) {
    status = end.status;
  }
  holva::platform::EndOfRun(status);
  return status;
}
