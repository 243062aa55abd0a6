// A rewrite of HOLVA.SYS: the seven settings (with the comment and empty
// lines among them) are copied unchanged, then each line of the neighbour
// list is handed to the caller, who keeps it, changes it or drops it. Only
// lines of the neighbour list can ever be taken for a station's entry, so no
// received message can rewrite a setting.
//
// The new file is made in memory. Only one that differs from HOLVA.SYS is
// written to the temporary file, synced and renamed over it; a rewrite that
// changes nothing (a wrong answer, an unknown sender) leaves the disk alone.
#pragma once

#include <string>
#include <string_view>

#include "core/dos_text_file.h"
#include "core/string255.h"

namespace holva {

class NeighbourListRewrite {
 public:
  explicit NeighbourListRewrite(const char* temporaryName);

  // The next line of the neighbour list (its first 255 characters); false
  // after the last one.
  bool Next(String255& line);
  // The line that Next gave is written back as it stood, whole; a line not
  // kept is dropped.
  void KeepCurrentLine();
  // A new line of the rewritten file, where the rewrite stands: in place of
  // a line that Next gave and that is not kept, or after the last.
  void WriteNewLine(const String255& line);
  // The rewritten file takes the place of HOLVA.SYS, unless it is the same.
  void Commit();
  // HOLVA.SYS stays as it was.
  void Discard();

 private:
  void AppendLine(std::string_view line);

  const char* temporaryName_;
  TextReader config_;
  std::string original_;
  std::string rewritten_;
  std::string current_;
};

}  // namespace holva
