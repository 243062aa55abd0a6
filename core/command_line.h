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
  static constexpr int kFirstWord = 1;
  static constexpr int kCallSequenceWord = 2;
  static constexpr int kTypedWord = 5;
  static constexpr int kDecisionWord = 6;

  CommandLine() = default;
  explicit CommandLine(const std::vector<std::string_view>& words);
  static CommandLine FromMain(int argc, char** argv);

  // Parameter k, from 1.
  const String255& Param(int k) const;
  // Parameter k whole, however long: a message path is never cut.
  const std::string& WholeParam(int k) const;
  int count() const { return count_; }

  // The words by what the host passes in them. Word 1 of an operator's
  // call is the callsign the operator is logged in as; of a server call,
  // the received message's file. Words 3 and 4 are never read.
  const String255& FirstWord() const { return Param(kFirstWord); }
  const String255& OperatorCallsign() const { return Param(kFirstWord); }
  // A message path is taken whole: cut at 255 characters it would name
  // another file.
  const std::string& MessagePath() const { return WholeParam(kFirstWord); }
  // The step of the operator's dialogue, "0" to "3"; empty in a server call.
  const String255& CallSequence() const { return Param(kCallSequenceWord); }
  // What the operator typed: a command, or the answer to a challenge.
  const String255& TypedWord() const { return Param(kTypedWord); }
  // The operator's second word: the decision OK or NIL on a new station.
  const String255& Decision() const { return Param(kDecisionWord); }

 private:
  std::array<String255, kRead + 1> words_{};
  std::array<std::string, kRead + 1> wholeWords_{};
  int count_ = 0;
};

std::string_view WithoutTrailingLineEnds(std::string_view word);

}  // namespace holva
