// The reader of HOLVA's configuration files: the first N lines that are not
// comments ("#" in the first column) fill a line table; an empty line takes
// its place as an empty entry. A file that cannot be opened is reported and
// ends the run with exit status 0.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/string255.h"

namespace holva {

struct RunContext;

// The first N lines of a configuration file, as HOLVA loads them.
template <int N>
class LineTable {
 public:
  static constexpr int kSize = N;
  // Entry k, from 1; empty where the file had no such line.
  const String255& Line(int k) const { return lines_.at(k - 1); }
  std::array<String255, N>& entries() { return lines_; }

 private:
  std::array<String255, N> lines_{};
};

// `wholeLines`, when given, receives each stored line whole: the paths among
// the settings are never cut at 255 characters.
void ReadLineTable(const RunContext& run, const std::string& fileName, std::span<String255> table,
                   std::vector<std::string>* wholeLines = nullptr);

}  // namespace holva
