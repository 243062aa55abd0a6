/*
 * Reads a signed 16-bit number in one pass over positions from 1, returning the position where it
 * failed.
 */
#include "core/number_text.h"

namespace holva {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

NumberRead Failure(int position) { return {0, position}; }

}  // namespace

NumberRead ReadNumber(const String255& text) {
  int p = 1;
  while (text.At(p) == ' ') ++p;
  bool negative = false;
  if (text.At(p) == '+' || text.At(p) == '-') {
    negative = text.At(p) == '-';
    ++p;
  }
  if (!IsDigit(text.At(p))) return Failure(p);
  long value = 0;
  for (; IsDigit(text.At(p)); ++p) {
    value = value * 10 + (text.At(p) - '0');
    // Checked after each digit, so value stays small; the negative limit is one larger to admit
    // -32768.
    if (value > (negative ? 32768 : 32767)) return Failure(p);
  }
  if (p <= text.size()) return Failure(p);
  return {static_cast<std::int16_t>(negative ? -value : value), 0};
}

}  // namespace holva
