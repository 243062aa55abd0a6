// Small files that HOLVA writes whole (the mode file, the answer file, the
// pending command) are never emptied first: the new contents are written
// beside the file, committed to the disk, and renamed over it in one step,
// so a crash or a power cut leaves the old file or the new one, never none.
#pragma once

#include <initializer_list>
#include "core/call_site.h"
#include <string>

#include "core/string255.h"

namespace holva {

void WriteWholeFile(const std::string& path, std::initializer_list<String255> lines,
                    CallSite where = CallSite::Current());

// Puts the finished file `temporary` in the place of `target` in one step,
// keeping the target's permissions; ends the run by the fatal I/O stop on
// failure. A target on another file system gets the new contents written
// beside it first, and the temporary file is erased only after that.
void PutInPlace(const std::string& temporary, const std::string& target,
                CallSite where = CallSite::Current());

}  // namespace holva
