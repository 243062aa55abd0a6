// What HOLVA's own program says beside its banner, in code page 437 as it
// goes out.
#pragma once

#include "core/cp437.h"
#include "core/named_text.h"

namespace holva::texts {

inline constexpr String255 kBannerLine =
    Cp437("Pelastustoimen hälytysverkko pakettiradioasemien välille.");

inline constexpr NamedText kAppTexts[] = {
    {"kBannerLine", kBannerLine},
};

}  // namespace holva::texts
