/*
 * Turns code page 437 bytes into UTF-8, looking up each byte from 128 up in kUpperHalf.
 */
#include "core/cp437.h"

namespace holva {

namespace {

// Three bytes are enough, as kUpperHalf holds nothing above U+FFFF; U+00E4 becomes C3 A4.
void AppendUtf8(std::string& text, char32_t unicode) {
  if (unicode < 0x800) {
    text += static_cast<char>(0xC0 | (unicode >> 6));
  } else {
    text += static_cast<char>(0xE0 | (unicode >> 12));
    text += static_cast<char>(0x80 | ((unicode >> 6) & 0x3F));
  }
  text += static_cast<char>(0x80 | (unicode & 0x3F));
}

}  // namespace

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      AppendUtf8(text, cp437_detail::kUpperHalf[byte - 0x80]);
    }
  }
  return text;
}

}  // namespace holva
