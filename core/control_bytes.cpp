/*
 * Puts '?' in place of each control byte, one for one, so the text keeps its length; bytes from
 * 0x80 up pass unchanged.
 */
#include "core/control_bytes.h"

namespace holva {

bool IsControlByte(char c) {
  // Where char is signed, 0xE4 would be negative and pass as below 0x20.
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

std::string WithControlBytesShown(std::string_view text) {
  std::string shown;
  AppendWithControlBytesShown(shown, text);
  return shown;
}

void AppendWithControlBytesShown(std::string& out, std::string_view text) {
  // What `out` held before is left as it was.
  const std::size_t start = out.size();
  out.append(text);
  for (std::size_t i = start; i < out.size(); ++i) {
    if (IsControlByte(out[i])) out[i] = '?';
  }
}

String255 WithControlBytesShown(const String255& text) {
  return String255::FromBytes(WithControlBytesShown(text.view()));
}

}  // namespace holva
