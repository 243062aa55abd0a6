#pragma once

#include <string_view>

namespace holva {

// The release, as the package and the changelog name it.
inline constexpr std::string_view kHolvaVersion = HOLVA_VERSION;

}  // namespace holva
