// A file read and written as bytes in place, as the host's message
// directory file is: its header is overwritten where it stands and the rest
// of the file keeps its bytes and its length.
#pragma once

#include <string>
#include <string_view>
#include "core/call_site.h"

#include "core/owned_file.h"
#include "platform/platform.h"

namespace holva {

class ByteFile {
 public:
  ByteFile() = default;
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  // An existing file, for reading and writing, not truncated.
  platform::DosError OpenReadWrite(const std::string& path);
  // Up to `count` bytes from the current position; fewer at the end.
  std::string Read(std::size_t count, CallSite where = CallSite::Current());
  void Write(std::string_view bytes, CallSite where = CallSite::Current());
  void Close(CallSite where = CallSite::Current());

 private:
  OwnedFile file_;
};

}  // namespace holva
