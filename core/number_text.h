// Reading a number from text the way HOLVA has always read positions and the
// code index: leading blanks are skipped, an optional sign and decimal digits
// follow, and the read fails at the first character that is not part of the
// number (or when there are no digits). The value is a signed 16-bit integer;
// a digit that would leave that range is where the read fails.
#pragma once

#include <cstdint>

#include "core/string255.h"

namespace holva {

struct NumberRead {
  std::int16_t value;  // 0 when the read failed
  int failedAt;        // 0 on success, else the position (from 1) of the failure
  bool ok() const { return failedAt == 0; }
};

NumberRead ReadNumber(const String255& text);

}  // namespace holva
