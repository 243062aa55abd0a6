#include "mode/directory_header.h"

#include "core/byte_file.h"
#include "core/fatal.h"
#include "platform/dos_error.h"

namespace holva {

void CopyDirectoryHeader(const String255& fromPrefix, const String255& toPrefix) {
  const std::string source = (fromPrefix + "DIRMES.SYS").str();
  const std::string destination = (toPrefix + "DIRMES.SYS").str();
  ByteFile to, from;
  // The destination is opened first, and the source for writing as well:
  // a read-only file on either side stops the switch before any rename.
  StopOnError(to.OpenReadWrite(destination));
  StopOnError(from.OpenReadWrite(source));
  const std::string header = from.Read(kDirectoryHeaderBytes);
  to.Write(header);
  if (header.size() < static_cast<std::size_t>(kDirectoryHeaderBytes)) {
    // The bytes before the end are already in the destination.
    to.Close();
    FatalIoStop(platform::dos::kReadPastEnd);
  }
  from.Close();
  to.Close();
}

}  // namespace holva
