// The one place where HOLVA's texts meet code page 437, the character set of
// its peers, the host BBS, the operators' terminals and its own files. The
// Finnish texts stand readably in the source; Cp437("Käynnistää") is turned
// into bytes while compiling, and a character without a code page 437 form
// is a compile error rather than a wrong byte on the air. The other way,
// Cp437ToUtf8 shows a station's files on a UTF-8 terminal.
#pragma once

#include <string>
#include <string_view>

#include "core/string255.h"

namespace holva {

namespace cp437_detail {

// The characters of bytes 128 to 255.
inline constexpr char32_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The byte of a character of the upper half, or 0 for one that code page
// 437 has not: the one lookup, for the compiler's Cp437 below and for
// what the tools show on a code page 437 terminal (core/terminal_text.h).
constexpr unsigned char UpperHalfByte(char32_t unicode) {
  for (int i = 0; i < 128; ++i) {
    if (kUpperHalf[i] == unicode) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

consteval unsigned char Cp437Byte(char32_t unicode) {
  const unsigned char byte = UpperHalfByte(unicode);
  if (byte == 0) throw "character without a code page 437 form";
  return byte;
}

// The length of the UTF-8 sequence that begins with `lead`.
consteval int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  throw "character without a code page 437 form";
}

}  // namespace cp437_detail

consteval String255 Cp437(const char* utf8) {
  String255 result;
  for (int i = 0; utf8[i] != '\0';) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = cp437_detail::SequenceLength(lead);
    if (length == 1) {
      result.Append(static_cast<char>(lead));
    } else {
      char32_t unicode = lead & (length == 2 ? 0x1F : 0x0F);
      for (int k = 1; k < length; ++k) {
        unicode = (unicode << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
      }
      result.Append(static_cast<char>(cp437_detail::Cp437Byte(unicode)));
    }
    i += length;
  }
  return result;
}

// Code page 437 bytes as UTF-8; bytes below 128 stay as they are.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace holva
