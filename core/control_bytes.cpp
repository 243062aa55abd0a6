#include "core/control_bytes.h"

namespace holva {

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

std::string WithControlBytesShown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    if (IsControlByte(c)) c = '?';
  }
  return shown;
}

String255 WithControlBytesShown(const String255& text) {
  return String255::FromBytes(WithControlBytesShown(text.view()));
}

}  // namespace holva
