/*
 * Adds CR LF to a copy and writes it in one call.
 */
#include "core/console.h"

#include <string>

#include "platform/platform.h"

namespace holva {

void ConsoleLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  platform::WriteConsole(line);
}

}  // namespace holva
