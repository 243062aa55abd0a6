// The one place where HOLVA's Finnish texts become code page 437, the
// character set of its peers, the host BBS and the operators' terminals. The
// texts stand readably in the source; Cp437("Käynnistää") is turned into
// bytes while compiling, and a letter without a code page 437 form is a
// compile error rather than a wrong byte on the air.
#pragma once

#include "core/string255.h"

namespace holva {

namespace cp437_detail {

struct CodePoint {
  char32_t unicode;
  unsigned char cp437;
};

inline constexpr CodePoint kLetters[] = {
    {U'ä', 0x84}, {U'ö', 0x94}, {U'Ä', 0x8E}, {U'Ö', 0x99}, {U'å', 0x86},
    {U'Å', 0x8F}, {U'ü', 0x81}, {U'Ü', 0x9A}, {U'é', 0x82}, {U'É', 0x90},
};

consteval unsigned char Cp437Byte(char32_t unicode) {
  for (const CodePoint& letter : kLetters) {
    if (letter.unicode == unicode) return letter.cp437;
  }
  throw "letter without a code page 437 form";
}

}  // namespace cp437_detail

consteval String255 Cp437(const char* utf8) {
  String255 result;
  for (int i = 0; utf8[i] != '\0';) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      result.Append(static_cast<char>(lead));
      i += 1;
    } else if ((lead & 0xE0) == 0xC0) {
      const char32_t unicode = static_cast<char32_t>(
          ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
      result.Append(static_cast<char>(cp437_detail::Cp437Byte(unicode)));
      i += 2;
    } else {
      throw "letter without a code page 437 form";
    }
  }
  return result;
}

}  // namespace holva
