// The words of a line that blanks separate, as the station's files and the
// hosts' routing lines write them: any other byte (a tab, a control byte)
// belongs to its word.
#pragma once

#include <string_view>
#include <vector>

namespace holva {

std::vector<std::string_view> BlankSeparatedWords(std::string_view line);

}  // namespace holva
