// Standard output, which the host BBS relays to the operator. Every line
// ends with CR LF, as on the operators' terminals.
#pragma once

#include <string_view>

namespace holva {

void ConsoleLine(std::string_view text);

}  // namespace holva
