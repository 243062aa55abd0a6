/*
 * Reads, filters and rewrites the table of waiting challenges. A run calls ReadOutstanding, which
 * parses each line, sets the caller's challenge apart and gathers the others' live lines as text
 * in file order. KeepNewest may then cut that text from the front, the caller of these functions
 * may append a new line at its end, and WriteAnswerFile stores the result. The front is the oldest
 * line because new ones are appended last.
 */
#include "dialogue/answer_file.h"

#include <array>
#include <string_view>

#include "alarm/station_record.h"
#include "core/fatal.h"
#include "core/number_text.h"
#include "core/run.h"
#include "core/whole_file.h"
#include "platform/platform.h"

namespace holva {

namespace {

bool IsPosition(int p) { return p >= 1 && p <= kHighestPosition; }

// The words of a challenge between single blanks: the line asked for, the
// five positions and perhaps the time drawn.
struct ChallengeWords {
  std::array<std::string_view, 7> words{};
  int count = 0;
};

// Nothing when a word is empty or there are fewer than six or more than
// seven.
std::optional<ChallengeWords> SplitChallenge(std::string_view line) {
  ChallengeWords split;
  for (;;) {
    // Tested before storing: an eighth word finds the array full and the line is refused.
    if (split.count == static_cast<int>(split.words.size())) return std::nullopt;
    const std::size_t blank = line.find(' ');
    const std::string_view word = line.substr(0, blank);
    // A doubled, leading or trailing blank gives an empty word here.
    if (word.empty()) return std::nullopt;
    split.words[split.count++] = word;
    if (blank == std::string_view::npos) break;
    line.remove_prefix(blank + 1);
  }
  if (split.count < 6) return std::nullopt;
  return split;
}

std::optional<int> NumberWord(std::string_view word) {
  const NumberRead read = ReadNumber(String255::FromBytes(word));
  if (!read.ok()) return std::nullopt;
  return read.value;
}

}  // namespace

String255 AnswerFileLine(const Challenge& challenge) {
  String255 line = DecimalText(challenge.passwordLine) + " " + PositionsText(challenge.positions);
  if (!challenge.drawn.empty()) line += " " + String255::FromBytes(challenge.drawn);
  return line;
}

std::optional<Challenge> ParseAnswerFileLine(const String255& line) {
  const std::optional<ChallengeWords> split = SplitChallenge(line.view());
  if (!split) return std::nullopt;
  Challenge challenge;
  // A word that is no number becomes 0, which the next test refuses.
  challenge.passwordLine = NumberWord(split->words[0]).value_or(0);
  if (challenge.passwordLine != kPasswordLogin && challenge.passwordLine != kPasswordConfirm) {
    return std::nullopt;
  }
  for (int k = 0; k < kChallengePositions; ++k) {
    const std::optional<int> position = NumberWord(split->words[k + 1]);
    if (!position || !IsPosition(*position)) return std::nullopt;
    challenge.positions[k] = *position;
  }
  if (split->count == 7) {
    if (!IsRecordTime(split->words[6])) return std::nullopt;
    // Copied, for the words are only views into `line`.
    challenge.drawn = std::string(split->words[6]);
  }
  return challenge;
}

bool IsLive(const Challenge& challenge, const std::string& now) {
  // Both ends count: drawn at 09:07, a challenge is live from 08:57 to 09:17.
  const long age = MinutesBetween(challenge.drawn, now);
  return age >= -kChallengeMinutes && age <= kChallengeMinutes;
}

Outstanding ReadOutstanding(TextReader& file, const String255& key, const std::string& now) {
  Outstanding outstanding;
  while (!file.AtEnd()) {
    const String255 line = file.ReadLine();
    const int blank = line.Find(' ');
    if (blank <= 1) continue;  // no callsign: no one's challenge
    const String255 lineKey = line.Left(blank - 1);
    std::optional<Challenge> challenge =
        ParseAnswerFileLine(line.Substring(blank + 1, line.size()));
    // Must come before IsLive, which needs a time.
    if (challenge && challenge->drawn.empty()) challenge->drawn = now;
    // The caller's challenge is kept even when its time is over, so that CheckAnswer can tell a
    // late answer from a wrong one.
    if (lineKey == key) {
      outstanding.callerHasLine = true;
      outstanding.caller = challenge;
    } else if (challenge && IsLive(*challenge, now)) {
      outstanding.others.append((lineKey + " " + AnswerFileLine(*challenge)).view());
      outstanding.others.append("\r\n");
      ++outstanding.otherCount;
    }
  }
  return outstanding;
}

LeftOut KeepNewest(Outstanding& outstanding, int most) {
  LeftOut leftOut;
  std::size_t cut = 0;
  for (; outstanding.otherCount > most; --outstanding.otherCount, ++leftOut.count) {
    if (leftOut.count == 0) {
      leftOut.oldest = String255::FromBytes(
          std::string_view(outstanding.others).substr(0, outstanding.others.find(' ')));
    }
    // Steps past one line end, and the single erase below moves the text once. With lines of 15,
    // 16 and 15 bytes and `most` 1, `cut` goes 0, 15, 31. `otherCount` must match the lines in
    // `others`.
    cut = outstanding.others.find("\r\n", cut) + 2;
  }
  outstanding.others.erase(0, cut);
  return leftOut;
}

void WriteAnswerFile(const std::string& lines) {
  TextWriter file;
  StopOnError(file.CreateNew(platform::Files().FoundName(kAnswerFile) + ".new"));
  file.WriteBytes(lines);
  CommitReplacement(file, kAnswerFile);
}

}  // namespace holva
