// The benchmark's Markdown tables and its figures in them.
#pragma once

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace holva::bench {

// Keeps trailing zeros, so 1.5 with two decimals gives "1.50".
inline std::string Fixed(double value, int decimals) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(decimals) << value;
  return text.str();
}

// Dividing by a double keeps the fraction: 1234567 gives "1.23 M". A negative difference keeps its
// sign.
inline std::string Millions(long long instructions) { return Fixed(instructions / 1e6, 2) + " M"; }

inline std::string Row(const std::vector<std::string>& cells) {
  std::string row = "|";
  for (const std::string& cell : cells) row += " " + cell + " |";
  return row + "\n";
}

// The rule needs one "---" for each cell, or Markdown does not take the lines as a table.
inline std::string Header(const std::vector<std::string>& cells) {
  std::string rule = "|";
  for (std::size_t i = 0; i < cells.size(); ++i) rule += " --- |";
  return Row(cells) + rule + "\n";
}

}  // namespace holva::bench
