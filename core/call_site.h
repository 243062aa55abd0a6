// Where in the source a file operation was asked for, taken at the caller's
// line by a default argument: the location in a fatal I/O stop's message.
#pragma once

namespace holva {

struct CallSite {
  static constexpr CallSite Current(const char* file = __builtin_FILE(),
                                    unsigned line = __builtin_LINE()) {
    return CallSite{file, line};
  }
  const char* file;
  unsigned line;
};

}  // namespace holva
