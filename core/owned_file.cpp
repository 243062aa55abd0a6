#include "core/owned_file.h"

#include "core/fatal.h"
#include "platform/dos_error.h"

namespace holva {

platform::DosError OwnedFile::Open(const std::string& path, platform::OpenMode mode, Links links) {
  CloseQuietly();
  if (links == Links::kRefuse) return platform::Files().OpenNotThroughLink(path, mode, &file_);
  return platform::Files().Open(path, mode, &file_);
}

void OwnedFile::Close(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  StopOnError(platform::Files().Close(file_), where);
}

void OwnedFile::CloseQuietly() {
  // For a path that has already failed or ended: its close can say nothing
  // more that the run could act on.
  if (file_.IsOpen()) static_cast<void>(platform::Files().Close(file_));
}

void StopIfNotRegularFile(platform::DosError openError, const std::string& path, CallSite where) {
  if (openError.ok()) return;
  const std::string found = platform::Files().FoundName(path);
  if (!platform::Files().StatusOf(found).special.empty()) FatalIoStop(openError.code(), where);
}

}  // namespace holva
