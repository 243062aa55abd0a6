// A server call: the host hands HOLVA a received message addressed to it.
// The title line is the sender; the first body line that begins with one of
// the six keywords tells the message type, and its handler decides. A
// message whose header names another writer than its title is doubted,
// whatever its type.
#pragma once

#include "core/run.h"
#include "core/string255.h"

namespace holva {

#include <string>

// The writer that the host's header line names after "<": "SP HOLVA @
// OH2RAV < OH2AAA" gives "OH2AAA"; nothing when it names none.
String255 HeaderWriter(const String255& header);
// Whether the header's writer is the title's station, as in every message
// HOLVA writes (callsigns compared without regard to case, as the hosts
// compare them).
bool WrittenByItsTitle(const String255& writer, const String255& title);

void DispatchIncomingMessage(const RunContext& run, const std::string& messageFileName);

}  // namespace holva
