// HOLVA's process entry, the same for holva and holva-sim: only the platform
// that is linked in differs.
#include "app/entry.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  holva::platform::BeginRun();
  const int status = holva::RunProgram(holva::CommandLine::FromMain(argc, argv));
  holva::platform::EndOfRun(status);
  return status;
}
