#include "dialogue/challenge.h"

#include "core/console.h"
#include "core/cp437.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/number_text.h"
#include "core/whole_file.h"
#include "platform/platform.h"
#include "platform/run_end.h"

namespace holva {

namespace {

const std::string kAnswerFile = "ABCDEF.XXX";

bool IsPosition(int p) { return p >= 1 && p <= kHighestPosition; }

// "n p1 p2 p3 p4 p5": six numbers separated by single blanks, nothing else.
std::optional<std::array<int, 6>> SixNumbers(const String255& line) {
  std::array<int, 6> numbers{};
  int start = 1;
  for (int& number : numbers) {
    int end = start;
    while (end <= line.size() && line.At(end) != ' ') ++end;
    const String255 word = line.Copy(start, end - start);
    const NumberRead read = ReadNumber(word);
    if (word.empty() || !read.ok()) return std::nullopt;
    number = read.value;
    start = end + 1;
  }
  if (start != line.size() + 2) return std::nullopt;
  return numbers;
}

}  // namespace

String255 AnswerFileLine(const Challenge& challenge) {
  return DecimalText(challenge.passwordLine) + " " + PositionsText(challenge.positions);
}

std::optional<Challenge> ParseAnswerFileLine(const String255& line) {
  const auto numbers = SixNumbers(line);
  if (!numbers) return std::nullopt;
  Challenge challenge{(*numbers)[0], {}};
  if (challenge.passwordLine != kPasswordLogin && challenge.passwordLine != kPasswordConfirm) {
    return std::nullopt;
  }
  for (int k = 0; k < kChallengePositions; ++k) {
    challenge.positions[k] = (*numbers)[k + 1];
    if (!IsPosition(challenge.positions[k])) return std::nullopt;
  }
  return challenge;
}

void IssueChallenge(const RunContext& run, int passwordLine) {
  const Challenge challenge{passwordLine, DrawPositionNumbers()};
  ConsoleLine(("HOLVA > " + PositionsText(challenge.positions)).view());
  WriteWholeFile(kAnswerFile, {AnswerFileLine(challenge)});
  LogEvent(run, "       " + run.Param(1) + Cp437(" käynnisti HOLVA:in."));
  platform::EndRun(1);
}

bool CheckAnswer(const RunContext& run, int expectedLine) {
  bool right = false;
  TextReader answerFile;
  answerFile.OpenOrStop(kAnswerFile);
  const std::optional<Challenge> challenge = ParseAnswerFileLine(answerFile.ReadLine());
  // A challenge of the other secret line never counts: knowing the login
  // secret must not confirm a country-wide command, nor the reverse.
  if (challenge && challenge->passwordLine == expectedLine) {
    const String255& secret = run.passwords.Line(challenge->passwordLine);
    // A position past the end of a short secret asks for nothing anybody
    // knows: such a challenge cannot be answered, not even by blanks.
    const std::optional<String255> expected = CharactersWithin(secret, challenge->positions);
    right = expected && run.Param(5) == *expected;
  }
  if (right) {
    LogEvent(run, "       " + run.Param(1) + " antoi oikean salasanan.");
  } else {
    LogEvent(run, "       " + run.Param(1) + Cp437(" antoi VÄÄRÄN salasanan."));
    ConsoleLine("You didn't say the magic word.. a-a-a!");
  }
  answerFile.Close();
  StopOnError(platform::EraseFile(answerFile.path()));
  return right;
}

}  // namespace holva
