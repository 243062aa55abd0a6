// The challenge login. The operator proves knowledge of a secret line of the
// password file by giving its characters at five random positions. The
// challenge and the answer come in two runs; between them the answer file
// (dialogue/answer_file.h) holds, for each operator's callsign, which line
// was asked, the positions and when they were drawn, never a character of
// the secret. Another user's call never replaces an operator's challenge,
// nor does a flood of other callers' challenges push it out while it lives.
// Each challenge admits one answer. The challenges a callsign fails
// in a row (wrong answers, answers too late, and challenges drawn anew
// before the last was answered) are counted in the station's record and
// reported to the sysop at 3, 10, 30, ...; a right answer in time is never
// refused, and sets the count back.
#pragma once

#include "core/run.h"
#include "core/string255.h"
#include "dialogue/answer_file.h"

namespace holva {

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
