// What the host keeps of a program's standard output: at most 31,999 bytes
// (its buffer is 32,000 bytes and ends with a NUL), and nothing after the
// first NUL byte. Output that would not fit keeps its first and its last
// lines, and one line in between says how many lines were left out, so that
// the operator still sees how the call ended.
#pragma once

#include <cstddef>
#include <string>

namespace holva::platform {

inline constexpr std::size_t kHostOutputLimit = 31999;

std::string FitForHost(std::string output);

}  // namespace holva::platform
