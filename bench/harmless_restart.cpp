// The benchmark's restart: it succeeds and does nothing, so a call is
// measured up to the restart and the machine stays up.
#include <string>

#include "platform/platform.h"

namespace holva::platform {

std::string RestartMachine() { return ""; }

}  // namespace holva::platform
