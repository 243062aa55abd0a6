#include "core/byte_file.h"

#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "platform/dos_error.h"

namespace holva {

ByteFile::~ByteFile() { CloseQuietly(file_); }

int ByteFile::OpenReadWrite(const std::string& path) {
  return platform::OpenFile(path, platform::OpenMode::kReadWrite, &file_);
}

std::string ByteFile::Read(std::size_t count, CallSite where) {
  std::string bytes(count, '\0');
  std::size_t have = 0;
  while (have < count) {
    std::size_t got = 0;
    if (const int error = platform::ReadFile(file_, bytes.data() + have, count - have, &got)) {
      FatalIoStop(error, where);
    }
    if (got == 0) break;
    have += got;
  }
  bytes.resize(have);
  return bytes;
}

void ByteFile::Write(std::string_view bytes, CallSite where) {
  if (const int error = platform::WriteFile(file_, bytes)) FatalIoStop(error, where);
}

void ByteFile::Close(CallSite where) {
  if (!file_.IsOpen()) FatalIoStop(platform::dos::kFileNotOpen, where);
  if (const int error = platform::SyncFile(file_)) FatalIoStop(error, where);
  if (const int error = platform::CloseFile(file_)) FatalIoStop(error, where);
}

}  // namespace holva
