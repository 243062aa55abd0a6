// A file that changes is never emptied first: the new contents are written
// into a new file beside it, committed to the disk, and renamed over it in
// one step, so a crash or a power cut leaves the old file or the new one,
// never none. The small files HOLVA writes whole (the mode file, the answer
// file, the pending command) are written so too.
#pragma once

#include <initializer_list>
#include <string>

#include "core/call_site.h"
#include "core/dos_text_file.h"
#include "core/string255.h"

namespace holva {

void WriteWholeFile(const std::string& path, std::initializer_list<String255> lines,
                    CallSite where = CallSite::Current());
// The same, unless the file already holds exactly those lines: then it is
// left as it is.
void WriteWholeFileIfChanged(const std::string& path, std::initializer_list<String255> lines,
                             CallSite where = CallSite::Current());

// Puts the finished new file in the place of `target` in one step: it is
// given the target's permissions and owner while it is still open, synced,
// closed and renamed over the target. A target on another file system gets
// the new contents written beside it first, and the new file is erased only
// after that. Ends the run by the fatal I/O stop on failure.
void CommitReplacement(TextWriter& newFile, const std::string& target,
                       CallSite where = CallSite::Current());

}  // namespace holva
