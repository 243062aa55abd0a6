// The challenge login. The operator proves knowledge of a secret line of the
// password file by giving its characters at five random positions. The
// challenge and the answer come in two runs; between them the answer file
// ABCDEF.XXX holds which line was asked and the positions, never a
// character of the secret.
#pragma once

#include <optional>

#include "core/positions.h"
#include "core/run.h"
#include "core/string255.h"

namespace holva {

struct Challenge {
  int passwordLine;
  Positions positions;
};

String255 AnswerFileLine(const Challenge& challenge);
std::optional<Challenge> ParseAnswerFileLine(const String255& line);

// Prints a challenge from the given password file line (1 or 2) and ends
// the run with exit status 1.
[[noreturn]] void IssueChallenge(const RunContext& run, int passwordLine);

// Checks parameter 5 against the outstanding challenge, which must have been
// drawn from `expectedLine`; deletes the answer file in every case.
bool CheckAnswer(const RunContext& run, int expectedLine);

}  // namespace holva
