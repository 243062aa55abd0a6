#include "core/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cp437.h"

namespace holva {
namespace {

using platform::TerminalCharset;

// What the three terminals get of each piece of text: a UTF-8 terminal,
// a Windows console in code page 437 and an ASCII one (LC_ALL=C).
TEST(ForTerminal, ControlsBecomeQuestionMarksAndLettersFitTheTerminal) {
  const struct {
    const char* what;
    std::string text, utf8, cp437, ascii;
  } cases[] = {
      {"ASCII and line ends", "OH2RAA ok\nnext\r\n", "OH2RAA ok\nnext\r\n", "OH2RAA ok\nnext\r\n",
       "OH2RAA ok\nnext\r\n"},
      {"C0 controls and DEL", std::string("OH\x1b[2J\x07\0\x01\t\x1A\x7F.", 13), "OH?[2J??????.",
       "OH?[2J??????.", "OH?[2J??????."},
      {"a CR alone", "OH2RAA\rforged", "OH2RAA?forged", "OH2RAA?forged", "OH2RAA?forged"},
      {"C1 as raw bytes are code page 437 letters", "\x9B\x84\x94\x8E\x99\x80\x9F", "¢äöÄÖÇƒ",
       "\x9B\x84\x94\x8E\x99\x80\x9F", "???????"},
      {"C1 as UTF-8",
       "a\xC2\x9B"
       "b\xC2\x80"
       "c\xC2\x9F"
       "d",
       "a?b?c?d", "a?b?c?d", "a?b?c?d"},
      {"UTF-8 letters", "käyttäjä ÄÖ ─", "käyttäjä ÄÖ ─", "k\x84ytt\x84j\x84 \x8E\x99 \xC4",
       "k?ytt?j? ?? ?"},
      {"UTF-8 without a code page 437 form", "€ 😀", "€ 😀", "? ?", "? ?"},
      {"the first character past C1", "\xC2\xA0", "\xC2\xA0", "\xFF", "?"},
      {"the first of three bytes and the last of four", "\xE0\xA0\x80 \xF4\x8F\xBF\xBF",
       "\xE0\xA0\x80 \xF4\x8F\xBF\xBF", "? ?", "? ?"},
      {"the last leads of two and three bytes", "\xDF\xBF \xEF\xBF\xBD", "\xDF\xBF \xEF\xBF\xBD",
       "? ?", "? ?"},
      {"the first letter of the upper half", "Ç", "Ç", "\x80", "?"},
      {"a code page 437 quote amid UTF-8", "tunnus V\x8E\x8ER\x8E: käyttäjä",
       "tunnus VÄÄRÄ: käyttäjä", "tunnus V\x8E\x8ER\x8E: k\x84ytt\x84j\x84",
       "tunnus V??R?: k?ytt?j?"},
      {"malformed UTF-8 is code page 437", "\xC0\xAF \xE0\x80\x80 \xED\xA0\x80 \xC3",
       "└» αÇÇ φáÇ ├", "\xC0\xAF \xE0\x80\x80 \xED\xA0\x80 \xC3", "?? ??? ??? ?"},
      {"four bytes overlong, past U+10FFFF, cut short",
       "\xF0\x80\x80\x80 \xF4\x90\x80\x80 \xE2\x94Z", "≡ÇÇÇ ⌠ÉÇÇ ΓöZ",
       "\xF0\x80\x80\x80 \xF4\x90\x80\x80 \xE2\x94Z", "???? ???? ??Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ForTerminal(c.text, TerminalCharset::kUtf8), c.utf8) << c.what;
    EXPECT_EQ(ForTerminal(c.text, TerminalCharset::kCodePage437), c.cp437) << c.what;
    EXPECT_EQ(ForTerminal(c.text, TerminalCharset::kAscii), c.ascii) << c.what;
  }
}

// Whatever the bytes, what a UTF-8 terminal gets is UTF-8 without a
// control but the line end, and what an ASCII one gets is printable ASCII.
TEST(ForTerminal, NoByteStringBringsAControlToTheTerminal) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) {
    for (int next : {0x41, 0x84, 0x9B, 0xA4, 0xBF, 0xC2}) {
      every += static_cast<char>(byte);
      every += static_cast<char>(next);
    }
  }
  const std::string ascii = ForTerminal(every, TerminalCharset::kAscii);
  for (const char c : ascii) {
    EXPECT_TRUE((c >= 0x20 && c < 0x7F) || c == '\n') << static_cast<int>(c);
  }
  const std::string utf8 = ForTerminal(every, TerminalCharset::kUtf8);
  EXPECT_EQ(ForTerminal(utf8, TerminalCharset::kUtf8), utf8) << "already fit for the terminal";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    const bool lineEnd =
        byte == '\n' || (byte == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n');
    EXPECT_FALSE(byte < 0x20 && !lineEnd) << i;
    EXPECT_NE(byte, 0x7F) << i;
    if (byte == 0xC2 && i + 1 < utf8.size()) {
      EXPECT_GE(static_cast<unsigned char>(utf8[i + 1]), 0xA0) << "C1 as UTF-8 at " << i;
    }
  }
}

// Only the text's own bytes are read: a text cut from a longer one is shown
// as its copy alone would be, whatever follows it in memory.
TEST(ForTerminal, ReadsNothingPastTheEndOfTheText) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"ok\r\n", 3},           {"a\xE2\x94\x80", 3},    {"\xF0\x9F\x98\x80", 1},
      {"\xF0\x9F\x98\x80", 2}, {"\xF0\x9F\x98\x80", 3}, {"\xC3\xA4", 1},
  };
  for (const auto& [whole, cut] : cases) {
    const std::string_view text = std::string_view(whole).substr(0, cut);
    for (const TerminalCharset terminal :
         {TerminalCharset::kUtf8, TerminalCharset::kCodePage437, TerminalCharset::kAscii}) {
      EXPECT_EQ(ForTerminal(text, terminal), ForTerminal(std::string(text), terminal)) << whole;
    }
  }
}

// The terminal's bytes come from the table Cp437 compiles with: every
// character of the upper half goes back to its byte, and one the code
// page has not is "?".
TEST(ForTerminal, ACodePage437TerminalGetsEveryCharacterOfTheUpperHalfAsItsByte) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const std::string cp437(1, static_cast<char>(byte));
    EXPECT_EQ(ForTerminal(Cp437ToUtf8(cp437), TerminalCharset::kCodePage437), cp437) << byte;
  }
  EXPECT_EQ(ForTerminal("\u20AC \u00E4 \u2588", TerminalCharset::kCodePage437), "? \x84 \xDB");
  static_assert(cp437_detail::UpperHalfByte(U'\u00E4') == 0x84);
  static_assert(cp437_detail::UpperHalfByte(U'\u20AC') == 0);
}

}  // namespace
}  // namespace holva
