/*
 * Reads and writes an open file at its current position, passing errors with the caller's place to
 * the fatal stop; only opening hands its error back.
 */
#include "core/byte_file.h"

#include "core/fatal.h"
#include "platform/dos_error.h"

namespace holva {

platform::DosError ByteFile::OpenReadWrite(const std::string& path) {
  return file_.Open(path, platform::OpenMode::kReadWrite);
}

std::string ByteFile::Read(std::size_t count, CallSite where) {
  std::string bytes(count, '\0');
  std::size_t have = 0;
  // A read may bring fewer bytes than asked, so it repeats until the count is met or nothing
  // comes.
  while (have < count) {
    std::size_t got = 0;
    StopOnError(platform::Files().Read(file_.handle(), bytes.data() + have, count - have, &got),
                where);
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  return bytes;
}

void ByteFile::Write(std::string_view bytes, CallSite where) {
  StopOnError(platform::Files().Write(file_.handle(), bytes), where);
}

void ByteFile::Close(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  // Synced first, while the handle is still open.
  StopOnError(platform::Files().Sync(file_.handle()), where);
  file_.Close(where);
}

}  // namespace holva
