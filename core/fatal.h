// The fatal I/O stop: a file operation whose failure no rule of HOLVA handles
// ends the run at once with "Runtime error N at SSSS:OOOO." on standard
// output and the DOS error number N as exit status. The location names the
// call site: SSSS is a code of the source file, OOOO the line in it, so a
// sysop's report points to the operation that failed. Beside it the sysop
// gets one line that names the operation, the file and the operating
// system's reason (on standard error, and in the event log when it can be
// written); the operator's screen shows only the runtime error line.
#pragma once

#include <string>

#include "core/call_site.h"
#include "platform/dos_error.h"

namespace holva {

// The exit status of a fatal stop that the operating system could not give
// random numbers for: no challenge may be drawn without them.
inline constexpr int kNoRandomNumbers = 162;

[[noreturn]] void FatalIoStop(int dosError, CallSite where = CallSite::Current());

// The fatal stop when a file operation returned a DOS error, else nothing.
inline void StopOnError(platform::DosError error, CallSite where = CallSite::Current()) {
  if (!error.ok()) FatalIoStop(error.code(), where);
}

// "SSSS:OOOO" for a call site.
std::string CodeLocation(const CallSite& where);

// The four hex digits that stand for a source file in a code location.
unsigned SourceFileCode(const char* fileName);

// The sysop's line of a fatal stop with this number at this location.
std::string FatalStopReport(int dosError, const std::string& location);

// The exit status the host gets for a fatal stop. The host reads 2 to 5 of
// an interactive call as its own control codes (2 disconnects the operator,
// 3 and 4 run HOLVA's output as the operator's commands, 5 repeats the
// step), so those become 200 + N there; server calls keep N.
int FatalStopStatus(int dosError, bool interactive);

}  // namespace holva
