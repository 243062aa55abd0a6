/*
 * Splits a line into views of the caller's text, which must outlive them; runs of blanks give no
 * empty words.
 */
#include "core/blank_words.h"

#include <algorithm>

namespace holva {

std::vector<std::string_view> BlankSeparatedWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while ((start = line.find_first_not_of(' ', start)) != std::string_view::npos) {
    // The last word has no blank after it: npos becomes the line's end.
    const std::size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

}  // namespace holva
