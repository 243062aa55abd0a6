// A server call: the host hands HOLVA a received message addressed to it.
// The title line is the sender; the first body line that begins with one of
// the six keywords tells the message type, and its handler decides.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

#include <string>

void DispatchIncomingMessage(const RunContext& run, const std::string& messageFileName);

}  // namespace holva
