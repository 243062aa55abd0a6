// The record of the last failure, which every failing file operation
// overwrites; the simulated platform records its injected faults here too.
#pragma once

#include <string>

namespace holva::platform {

void RecordFailure(int dosError, std::string operation, std::string path, std::string reason);

}  // namespace holva::platform
