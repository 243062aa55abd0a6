/*
 * Runs both halves of the challenge login. IssueChallenge draws positions, stores them under the
 * caller's key and ends the run; CheckAnswer, in a later run, finds them by the same key, compares
 * the answer and removes the entry. Both load the answer file into a list, change it and write it
 * back, so other callers' entries carry over, apart from the oldest when a new challenge finds the
 * list full. Both report failures through NoteMiss.
 */
#include "dialogue/challenge.h"

#include <algorithm>
#include <vector>

#include "alarm/doubts.h"
#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "core/console.h"
#include "core/control_bytes.h"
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
    // `end` stops at a blank or one past the last character. A double blank therefore gives an
    // empty word, which refuses the line.
    int end = start;
    while (end <= line.size() && line.At(end) != ' ') ++end;
    const String255 word = line.Copy(start, end - start);
    const NumberRead read = ReadNumber(word);
    if (word.empty() || !read.ok()) return std::nullopt;
    number = read.value;
    start = end + 1;
  }
  // When the sixth number closes the line, start lies two past its end: "1 7 61 3 40 12" has 14
  // characters, end stops at 15 and start becomes 16. A trailing blank or a seventh number makes
  // the line longer and fails here.
  if (start != line.size() + 2) return std::nullopt;
  return numbers;
}

constexpr int kMostOutstanding = 20;  // callsigns whose challenges wait at once

struct Outstanding {
  String255 key;
  String255 challenge;  // "1 7 61 3 40 12"
};

std::vector<Outstanding> ReadOutstanding(TextReader& file) {
  std::vector<Outstanding> all;
  while (!file.AtEnd()) {
    const String255 line = file.ReadLine();
    const int blank = line.Find(' ');
    // Find gives 0 for a line without a blank and 1 for a blank in front. A line skipped here is
    // also gone after the next rewrite.
    if (blank <= 1) continue;  // no callsign: no one's challenge
    // The challenge stays unparsed text, so a malformed entry of another caller is written back as
    // it was.
    all.push_back({line.Left(blank - 1), line.Copy(blank + 1, String255::kMaxLength)});
  }
  return all;
}

std::vector<Outstanding> ReadOutstandingIfAny() {
  TextReader file;
  // A first challenge finds no file and starts an empty list. CheckAnswer cannot do without one
  // and opens it with OpenOrStop.
  if (file.Open(kAnswerFile) != 0) return {};
  std::vector<Outstanding> all = ReadOutstanding(file);
  file.Close();
  return all;
}

void WriteOutstanding(const std::vector<Outstanding>& all) {
  TextWriter file;
  StopOnError(file.CreateNew(platform::Files().FoundName(kAnswerFile) + ".new"));
  for (const Outstanding& one : all) file.WriteLine((one.key + " " + one.challenge).view());
  CommitReplacement(file, kAnswerFile);
}

// A failed challenge of the caller: counted, and reported at 3, 10, 30, ...
void NoteMiss(const RunContext& run, const String255& key) {
  int misses = 0;
  // The new count is carried out of the update, since it decides whether this miss is reported.
  UpdateRecord(key, [&](StationRecord& record) { misses = ++record.logins; });
  if (!IsReportedCount(misses)) return;
  LogEvent(run, "Huom!  " + key + Cp437(" epäonnistui HOLVA:n haasteessa ") + DecimalText(misses) +
                    Cp437(" kertaa peräkkäin, sysopille ilmoitettu."));
  NotifySysopOfFailedLogins(run, key, misses);
}

}  // namespace

String255 OperatorKey(const String255& callsign) {
  String255 key;
  for (int p = 1; p <= callsign.size() && key.size() < kLongestRecordKey; ++p) {
    const char c = callsign.At(p);
    // ReadOutstanding ends the key at the first blank, so a blank kept here would cut the callsign
    // short and its owner would not be found again.
    key.Append(c == ' ' || IsControlByte(c) ? '?' : c);
  }
  return key;
}

String255 AnswerFileLine(const Challenge& challenge) {
  return DecimalText(challenge.passwordLine) + " " + PositionsText(challenge.positions);
}

std::optional<Challenge> ParseAnswerFileLine(const String255& line) {
  const auto numbers = SixNumbers(line);
  if (!numbers) return std::nullopt;
  Challenge challenge{(*numbers)[0], {}};
  // Only the two secrets of the dialogue can be asked for: a stored 3 is refused before it selects
  // a password line.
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
  const String255 key = OperatorKey(run.Param(1));
  std::vector<Outstanding> all = ReadOutstandingIfAny();
  const auto mine = [&](const Outstanding& one) { return one.key == key; };
  // Must be found out before the erase below. An entry still present means that the caller's last
  // challenge was never answered, which counts as a miss.
  const bool redrawn = std::any_of(all.begin(), all.end(), mine);
  all.erase(std::remove_if(all.begin(), all.end(), mine), all.end());
  // New entries go to the end, so the oldest stand in front. With 20 waiting, end() - 19 is the
  // second entry: one goes, and the new challenge makes it 20 again.
  if (all.size() >= kMostOutstanding) all.erase(all.begin(), all.end() - (kMostOutstanding - 1));
  all.push_back({key, AnswerFileLine(challenge)});
  ConsoleLine(("HOLVA > " + PositionsText(challenge.positions)).view());
  WriteOutstanding(all);
  LogEvent(run, "       " + run.Param(1) + Cp437(" käynnisti HOLVA:in."));
  if (redrawn) NoteMiss(run, key);
  platform::EndRun(1);
}

bool CheckAnswer(const RunContext& run, int expectedLine) {
  bool right = false;
  const String255 key = OperatorKey(run.Param(1));
  TextReader answerFile;
  // Without the file the run stops here, before anything is logged or counted.
  answerFile.OpenOrStop(kAnswerFile);
  std::vector<Outstanding> all = ReadOutstanding(answerFile);
  std::optional<Challenge> challenge;
  for (const Outstanding& one : all) {
    // Should a key stand in the file twice, its later line decides, even one that does not parse.
    if (one.key == key) challenge = ParseAnswerFileLine(one.challenge);
  }
  // A challenge of the other secret line never counts: knowing the login
  // secret must not confirm a country-wide command, nor the reverse.
  if (challenge && challenge->passwordLine == expectedLine) {
    const String255& secret = run.passwords.Line(challenge->passwordLine);
    // A position past the end of a short secret asks for nothing anybody
    // knows: such a challenge cannot be answered, not even by blanks.
    const std::optional<String255> expected = CharactersWithin(secret, challenge->positions);
    // The whole parameter must match, length and letter case included.
    right = expected && run.Param(5) == *expected;
  }
  if (right) {
    LogEvent(run, "       " + run.Param(1) + " antoi oikean salasanan.");
  } else {
    LogEvent(run, "       " + run.Param(1) + Cp437(" antoi VÄÄRÄN salasanan."));
    ConsoleLine("You didn't say the magic word.. a-a-a!");
  }
  // Closed before the file is erased or replaced, which Windows may refuse while it is open.
  answerFile.Close();
  // A wrong answer uses the challenge up too, so the same positions cannot be tried again.
  all.erase(std::remove_if(all.begin(), all.end(),
                           [&](const Outstanding& one) { return one.key == key; }),
            all.end());
  // With no file left, the next answer stops at OpenOrStop. While other callers' challenges wait,
  // an answer without one of its own counts as wrong instead.
  if (all.empty()) {
    StopOnError(platform::Files().Erase(answerFile.path()));
  } else {
    WriteOutstanding(all);
  }
  if (right) {
    // Most logins fail nothing: the record is written only to set a count
    // back.
    if (RecordOf(key).logins > 0) UpdateRecord(key, [](StationRecord& r) { r.logins = 0; });
  } else {
    NoteMiss(run, key);
  }
  return right;
}

}  // namespace holva
