#pragma once
#include "core/run.h"
namespace holva {
void DispatchIncomingMessage(Run& run, const String255& messageFileName, String255& senderBuffer);
}  // namespace holva
