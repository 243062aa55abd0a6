// The one place that writes a message into the host's import file: a block
// of the header line "SP addressee @ routing < sender", the title line (the
// sender), the body lines and "/EX". The host takes the block in as mail and
// carries it to the routing station.
#pragma once

#include <array>
#include <span>
#include <string>

#include "core/run.h"
#include "core/string255.h"

namespace holva {

inline constexpr int kMessageBodyLines = 20;
using MessageBody = std::array<String255, kMessageBodyLines>;

// Appends one block. Fields are written exactly as passed, trailing blanks
// included. A routing that is empty or begins with a blank writes nothing:
// the import file is not even opened. lineCount below 1 writes no body line.
void WriteMessage(const RunContext& run, const String255& routing, const std::string& importPath,
                  const String255& sender, std::span<const String255> body, int lineCount,
                  const String255& addressee);

// A station message: to HOLVA at the neighbour, from this station.
void WriteStationMessage(const RunContext& run, const String255& routing,
                         const String255& bodyLine);

}  // namespace holva
