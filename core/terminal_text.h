// What the station's tools (holva-check, holva-log, holva-drill) put on the
// sysop's terminal. Their own words are UTF-8; what they quote of the
// station's files is code page 437 as the files hold it, and the radio may
// have written it. A terminal acts on control bytes: ESC starts a sequence
// that can retitle the window, move the cursor or hide lines, and an 8-bit
// terminal takes 0x80 to 0x9F (0x9B is its CSI), raw or as UTF-8 U+0080 to
// U+009F, for controls too. So every line a tool shows passes here: every
// control (C0 but the line end, DEL, C1) becomes "?", and the rest is put
// in the terminal's character set, "?" where it has no such character.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace holva {

// `text` is read as UTF-8 where its bytes form UTF-8 characters; any other
// byte is a code page 437 character, as a station's file holds it (a
// Finnish letter, 0x84 for "ä", stands alone, never as a UTF-8 character).
// A line ends in LF or CR LF; a CR alone would let a line be overwritten.
std::string ForTerminal(std::string_view text, platform::TerminalCharset terminal);

}  // namespace holva
