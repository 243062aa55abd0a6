// The code words of the country-wide messages and the code index that picks
// the current one: password file lines 4 to 8, and line 9 with the index, 1
// to 5. Every station that sends or accepts a country-wide message steps its
// index on, so that the whole network keeps in step and a second copy of a
// message no longer matches.
#pragma once

#include <optional>

#include "core/run.h"
#include "core/string255.h"

namespace holva {

// A code word has exactly 78 characters: the receiver compares the 78
// characters after the keyword and its blank, so a shorter word would let
// a message through that carries only its first characters, or none.
inline constexpr int kCodeWordLength = 78;

// The password file line of the current code word, index + 3; 0 while the
// index lies outside 1 to 5.
int CurrentCodeWordLine(const RunContext& run);
// The code word of the current code index; nothing while the index lies
// outside 1 to 5 or its line is not exactly 78 characters long.
std::optional<String255> CurrentCodeWord(const RunContext& run);

// Steps the code index in password file line 9: 1, 2, 3, 4, 5, 1, ... The
// password file is rewritten up to that line, which becomes its last.
void AdvanceCodeIndex(const RunContext& run);

}  // namespace holva
