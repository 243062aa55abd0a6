/*
 * Keeps the first kRead words twice, whole and as a String255, both stripped of trailing line
 * ends, and answers an index outside 1 to kRead with an empty word.
 */
#include "core/command_line.h"

namespace holva {

std::string_view WithoutTrailingLineEnds(std::string_view word) {
  while (!word.empty() && (word.back() == '\r' || word.back() == '\n')) {
    word.remove_suffix(1);
  }
  return word;
}

CommandLine::CommandLine(const std::vector<std::string_view>& words) {
  // Counts all words given, so it can exceed kRead.
  count_ = static_cast<int>(words.size());
  for (int k = 1; k <= kRead && k <= count_; ++k) {
    wholeWords_[k] = std::string(WithoutTrailingLineEnds(words[k - 1]));
    words_[k] = String255::FromBytes(wholeWords_[k]);
  }
}

CommandLine CommandLine::FromMain(int argc, char** argv) {
  std::vector<std::string_view> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return CommandLine(words);
}

const String255& CommandLine::Param(int k) const {
  // Static, so the returned reference outlives the call.
  static const String255 kEmpty;
  return (k >= 1 && k <= kRead) ? words_[k] : kEmpty;
}

const std::string& CommandLine::WholeParam(int k) const {
  static const std::string kEmpty;
  return (k >= 1 && k <= kRead) ? wholeWords_[k] : kEmpty;
}

}  // namespace holva
