// A callsign as the station's tools make names of it: one to six letters
// and digits. The drill lays out a directory for each station under its
// callsign, so a station's name must be nothing a path could be made of (a
// "/", a "..", a drive) and nothing a terminal would act on.
#pragma once

#include <cstddef>
#include <string_view>

namespace holva {

inline constexpr std::size_t kLongestCallsign = 6;

// One to six ASCII letters (either case) and digits.
bool IsCallsign(std::string_view text);

}  // namespace holva
