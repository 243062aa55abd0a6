// A rewrite of HOLVA.SYS through a temporary file: the seven settings (with
// the comment and empty lines among them) are copied unchanged, then each
// line of the neighbour list is handed to the caller, who keeps it, changes
// it or drops it. Only lines of the neighbour list can ever be taken for a
// station's entry, so no received message can rewrite a setting.
#pragma once

#include <string>

#include "core/dos_text_file.h"
#include "core/string255.h"

namespace holva {

class NeighbourListRewrite {
 public:
  enum class Order { kConfigFirst, kTemporaryFirst };

  NeighbourListRewrite(const char* temporaryName, Order order);

  // The next line of the neighbour list (its first 255 characters); false
  // after the last one.
  bool Next(String255& line);
  // The line that Next gave is written back as it stood, whole.
  void Keep();
  void Write(const String255& line);
  // The rewritten file takes the place of HOLVA.SYS.
  void Commit();
  // HOLVA.SYS stays as it was; the temporary file is deleted.
  void Discard();

 private:
  TextReader config_;
  TextWriter temporary_;
  std::string current_;
};

}  // namespace holva
