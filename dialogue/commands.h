#pragma once
#include "core/run.h"
namespace holva {
bool RunCommand(Run& run);
void ConfirmPendingCommand(Run& run);
}  // namespace holva
