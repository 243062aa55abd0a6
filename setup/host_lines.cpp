/*
 * Cuts the text at LF with std::getline, so a final LF adds no empty line, then drops one trailing
 * CR.
 */
#include "setup/host_lines.h"

#include <sstream>

namespace holva::setup {

std::vector<std::string> SplitHostFileLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace holva::setup
