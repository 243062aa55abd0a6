// The words the host BBS starts HOLVA with. Parameter k is the k-th word, or
// empty when there are fewer words. The Linux host passes the operator's
// last word with a trailing CR; trailing CRs and LFs are stripped from every
// word before anything reads it, so a command "A" is still the command A.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/string255.h"

namespace holva {

class CommandLine {
 public:
  static constexpr int kRead = 6;  // parameters after the sixth are never read

  CommandLine() = default;
  explicit CommandLine(const std::vector<std::string_view>& words);
  static CommandLine FromMain(int argc, char** argv);

  // Parameter k, from 1.
  const String255& Param(int k) const;
  // Parameter k whole, however long: a message path is never cut.
  const std::string& WholeParam(int k) const;
  int count() const { return count_; }

 private:
  std::array<String255, kRead + 1> words_{};
  std::array<std::string, kRead + 1> wholeWords_{};
  int count_ = 0;
};

std::string_view WithoutTrailingLineEnds(std::string_view word);

}  // namespace holva
