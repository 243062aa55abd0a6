// The challenge login. The operator proves knowledge of a secret line of the
// password file by giving its characters at five random positions. The
// challenge and the answer come in two runs; between them the answer file
// ABCDEF.XXX holds, for each operator's callsign, which line was asked and
// the positions, never a character of the secret: "OH2OP-0 1 7 61 3 40 12".
// Another user's call never replaces an operator's challenge. The
// challenges a callsign fails in a row (wrong answers, and challenges drawn
// anew before the last was answered) are counted in the station's record
// and reported to the sysop at 3, 10, 30, ...; a right answer is never
// refused, and sets the count back.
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

// "1 7 61 3 40 12": the line asked for and the positions.
String255 AnswerFileLine(const Challenge& challenge);
std::optional<Challenge> ParseAnswerFileLine(const String255& line);

// The answer file's key for the caller: its callsign as the host passes
// it, blanks and control bytes shown as "?", at most ten characters.
String255 OperatorKey(const String255& callsign);

// Prints a challenge from the given password file line (1 or 2) and ends
// the run with exit status 1.
[[noreturn]] void IssueChallenge(const RunContext& run, int passwordLine);

// Checks parameter 5 against the caller's outstanding challenge, which must
// have been drawn from `expectedLine`; takes the challenge away in every
// case (and the answer file with the last one).
bool CheckAnswer(const RunContext& run, int expectedLine);

}  // namespace holva
