#include "alarm/message_writer.h"

#include <algorithm>
#include <string>

#include "core/control_bytes.h"
#include "core/dos_text_file.h"
#include "core/fatal.h"
#include "core/import_lock.h"

namespace holva {

void WriteMessage(const RunContext& run, const String255& routing, const std::string& importPath,
                  const String255& sender, std::span<const String255> body, int lineCount,
                  const String255& addressee) {
  if (routing.empty() || routing.StartsWith(' ')) return;
  const ImportLock lock(run, importPath);
  TextWriter import;
  // A missing import file (set aside by a hold, or taken in by the host) is
  // created; an existing one is appended to and never emptied.
  StopOnError(import.OpenAppendCreating(importPath));
  // The header's fields are written one after the other, not as one string:
  // long fields are not cut.
  std::string header = "SP ";
  header.append(addressee.view()).append(" @ ").append(routing.view());
  header.append(" < ").append(sender.view());
  // No control byte of a received text may break a line of the block.
  import.WriteLine(WithControlBytesShown(header));
  import.WriteLine(WithControlBytesShown(sender.view()));
  const int lines = std::min<int>(lineCount, static_cast<int>(body.size()));
  for (int i = 0; i < lines; ++i) import.WriteLine(WithControlBytesShown(body[i].view()));
  import.WriteLine("/EX");
  import.Close();
}

void WriteStationMessage(const RunContext& run, const String255& routing,
                         const String255& bodyLine) {
  const String255 body[] = {bodyLine};
  WriteMessage(run, routing, run.settings.importPath, run.settings.ownCallsign, body, 1, "HOLVA");
}

}  // namespace holva
