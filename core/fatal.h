// The fatal I/O stop: a file operation whose failure no rule of HOLVA handles
// ends the run at once with "Runtime error N at SSSS:OOOO." on standard
// output and the DOS error number N as exit status. The location names the
// call site: SSSS is a code of the source file, OOOO the line in it, so a
// sysop's report points to the operation that failed.
#pragma once

#include "core/call_site.h"
#include <string>

namespace holva {

[[noreturn]] void FatalIoStop(int dosError,
                              CallSite where = CallSite::Current());

// "SSSS:OOOO" for a call site.
std::string CodeLocation(const CallSite& where);

// The four hex digits that stand for a source file in a code location.
unsigned SourceFileCode(const char* fileName);

}  // namespace holva
