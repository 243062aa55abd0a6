// The header of the host's message directory file, DIRMES.SYS: its first
// 194 bytes go from the configuration being left to the one being entered,
// so that the host starts in the new mode with the same header (its last
// message number among them).
#pragma once

#include "core/string255.h"

namespace holva {

inline constexpr int kDirectoryHeaderBytes = 194;

// Copies the header in place: the destination keeps its other bytes and its
// length, or grows to 194 bytes. Every failure is a fatal I/O stop.
void CopyDirectoryHeader(const String255& fromPrefix, const String255& toPrefix);

}  // namespace holva
