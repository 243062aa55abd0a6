// What a run writes for the operator. The host relays standard output only
// after HOLVA has ended, so it is gathered here and written out once, at the
// end of the run.
#pragma once

#include <string>
#include <string_view>

namespace holva::platform {

void AppendToConsoleBuffer(std::string_view bytes);
void WriteConsoleBufferToStandardOutput();
std::string TakeConsoleBuffer();
// A line for the sysop on standard error, written at once.
void WriteToStandardError(std::string_view line);

}  // namespace holva::platform
