/*
 * Filters text of mixed UTF-8 and code page 437 for one kind of terminal. ForTerminal walks the
 * bytes once: ASCII is copied or masked, a well-formed UTF-8 character goes whole to
 * AppendCharacter, and any other high byte goes alone to AppendCp437Byte. A broken sequence
 * therefore costs one byte, and the byte after it is judged afresh.
 */
#include "core/terminal_text.h"

#include "core/control_bytes.h"
#include "core/cp437.h"

namespace holva {

namespace {

using platform::TerminalCharset;

unsigned char ByteAt(std::string_view text, std::size_t at) {
  // Where char is signed, a byte from 0x80 up would otherwise compare as negative.
  return static_cast<unsigned char>(text[at]);
}

// The length of the well-formed UTF-8 character that `text` begins with,
// or 0. The second byte's range leaves out the overlong forms, the
// surrogates and what lies past U+10FFFF.
std::size_t Utf8Length(std::string_view text) {
  const unsigned char lead = ByteAt(text, 0);
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  // Checking the size first keeps the reads below inside the view when a character is cut short.
  if (length == 0 || text.size() < length) return 0;
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (ByteAt(text, 1) < low || ByteAt(text, 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((ByteAt(text, i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

char32_t CodePointOf(std::string_view character) {
  // Indexed by the character's length, 2 to 4, as Utf8Length accepted it. E2 94 80 gives 0x2, then
  // 0x94, then 0x2500.
  static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t code = ByteAt(character, 0) & kLeadBits[character.size()];
  for (std::size_t i = 1; i < character.size(); ++i)
    code = (code << 6) | (ByteAt(character, i) & 0x3F);
  return code;
}

// A UTF-8 character beyond ASCII.
void AppendCharacter(std::string& out, std::string_view character, TerminalCharset terminal) {
  const char32_t code = CodePointOf(character);
  // This comes before the UTF-8 branch because that one copies the bytes unchanged and would let
  // U+0080 to U+009F through.
  if (code <= 0x9F || terminal == TerminalCharset::kAscii) {
    out += '?';
  } else if (terminal == TerminalCharset::kUtf8) {
    out += character;
  } else {
    const unsigned char byte = cp437_detail::UpperHalfByte(code);
    out += byte == 0 ? '?' : static_cast<char>(byte);
  }
}

// A byte from 0x80 up that is no part of a UTF-8 character: code page 437.
void AppendCp437Byte(std::string& out, char byte, TerminalCharset terminal) {
  if (terminal == TerminalCharset::kUtf8) {
    // A raw 0x9B leaves as the UTF-8 form of "¢", not as a control.
    out += Cp437ToUtf8(std::string_view(&byte, 1));
  } else {
    out += terminal == TerminalCharset::kCodePage437 ? byte : '?';
  }
}

bool EndsALine(std::string_view text, std::size_t at) {
  // A CR that ends the text has no LF after it and so is masked.
  return text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n');
}

}  // namespace

std::string ForTerminal(std::string_view text, TerminalCharset terminal) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (ByteAt(text, at) < 0x80) {
      out += IsControlByte(text[at]) && !EndsALine(text, at) ? '?' : text[at];
      ++at;
    } else if (const std::size_t length = Utf8Length(text.substr(at)); length > 0) {
      AppendCharacter(out, text.substr(at, length), terminal);
      at += length;
    } else {
      AppendCp437Byte(out, text[at], terminal);
      ++at;
    }
  }
  return out;
}

}  // namespace holva
