// What the platform itself writes on the operator's screen. ASCII: the
// platform is below code page 437's conversion (core/cp437.h).
#pragma once

#include <string_view>

namespace holva::platform::texts {

// "{}" is the number of lines left out.
inline constexpr std::string_view kOutputShortened =
    "Huom!  Tulostetta lyhennetty {} rivin verran.";

}  // namespace holva::platform::texts
