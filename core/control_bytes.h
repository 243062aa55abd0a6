// Text that comes from outside (the operator's callsign on the command line,
// a title or keyword line from the radio) may hold control bytes. In the
// event log a CR or LF would start a forged, dated line and a Ctrl-Z would
// make the next append cut the log there; in the import file a line break
// would start a bogus message block. Everything HOLVA writes into those two
// files passes here: each control byte (0 to 31, and DEL) is written as "?".
// The code page 437 letters from 128 up are characters, not control bytes,
// and stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "core/string255.h"

namespace holva {

bool IsControlByte(char c);
std::string WithControlBytesShown(std::string_view text);
// Appends the text so shown to `out`.
void AppendWithControlBytesShown(std::string& out, std::string_view text);
String255 WithControlBytesShown(const String255& text);

}  // namespace holva
