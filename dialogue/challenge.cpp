#include "dialogue/challenge.h"

#include "alarm/doubts.h"
#include "alarm/station_record.h"
#include "alarm/sysop_notice.h"
#include "core/console.h"
#include "core/control_bytes.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/filled_text.h"
#include "core/number_text.h"
#include "dialogue/texts.h"
#include "platform/platform.h"
#include "platform/run_end.h"

namespace holva {

namespace {

Outstanding ReadOutstandingIfAny(const String255& key, const std::string& now) {
  TextReader file;
  if (!file.Open(kAnswerFile).ok()) return {};
  Outstanding outstanding = ReadOutstanding(file, key, now);
  file.Close();
  return outstanding;
}

// Only a table that is still full once the challenges whose time is over
// are gone loses its oldest: the sysop hears of it, for it takes a waiting
// caller's challenge away.
void LogLeftOut(const RunContext& run, const LeftOut& leftOut, int waiting) {
  if (leftOut.count == 0) return;
  LogEvent(run, Filled(texts::kChallengesLeftOut,
                       {DecimalText(waiting), DecimalText(leftOut.count), leftOut.oldest}));
}

// A failed challenge of the caller: counted, and reported at 3, 10, 30, ...
void NoteMiss(const RunContext& run, const String255& key) {
  int misses = 0;
  UpdateRecord(key, [&](StationRecord& record) { misses = ++record.logins; });
  if (!IsReportedCount(misses)) return;
  LogEvent(run, Filled(texts::kFailedLoginsLogged, {key, DecimalText(misses)}));
  NotifySysopOfFailedLogins(run, key, misses);
}

// Whether the answer is the one the challenge asks for. A challenge of the
// other secret line never counts: knowing the login secret must not confirm
// a country-wide command, nor the reverse.
bool Answers(const RunContext& run, const Challenge& challenge, int expectedLine) {
  if (challenge.passwordLine != expectedLine) return false;
  const String255& secret = run.passwords.Line(challenge.passwordLine);
  // A position past the end of a short secret asks for nothing anybody
  // knows: such a challenge cannot be answered, not even by blanks.
  const std::optional<String255> expected = CharactersWithin(secret, challenge.positions);
  return expected && run.args.TypedWord() == *expected;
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

void IssueChallenge(const RunContext& run, int passwordLine) {
  const std::string now = RecordClock();
  const Challenge challenge{passwordLine, DrawPositionNumbers(), now};
  const String255 key = OperatorKey(run.args.OperatorCallsign());
  Outstanding outstanding = ReadOutstandingIfAny(key, now);
  const int waiting = outstanding.otherCount;
  const LeftOut leftOut = KeepNewest(outstanding, kMostOutstanding - 1);
  outstanding.others.append((key + " " + AnswerFileLine(challenge)).view());
  outstanding.others.append("\r\n");
  ConsoleLine(Filled(texts::kChallengePrompt, {PositionsText(challenge.positions)}).view());
  WriteAnswerFile(outstanding.others);
  LogEvent(run, Filled(texts::kStarted, {run.args.OperatorCallsign()}));
  LogLeftOut(run, leftOut, waiting);
  if (outstanding.callerHasLine) NoteMiss(run, key);
  platform::EndRun(1);
}

bool CheckAnswer(const RunContext& run, int expectedLine) {
  const std::string now = RecordClock();
  const String255 key = OperatorKey(run.args.OperatorCallsign());
  TextReader answerFile;
  answerFile.OpenOrStop(kAnswerFile);
  const Outstanding outstanding = ReadOutstanding(answerFile, key, now);
  // A challenge whose time is over is refused as one that is not there,
  // whatever the answer; the log tells the sysop why.
  const bool late = outstanding.caller && !IsLive(*outstanding.caller, now);
  const bool right = outstanding.caller && !late && Answers(run, *outstanding.caller, expectedLine);
  if (right) {
    LogEvent(run, Filled(texts::kRightAnswer, {run.args.OperatorCallsign()}));
  } else {
    LogEvent(run, Filled(late ? texts::kLateAnswer : texts::kWrongAnswer,
                         {run.args.OperatorCallsign()}));
    ConsoleLine(texts::kRefused.view());
  }
  answerFile.Close();
  if (outstanding.otherCount == 0) {
    // Gone on the disk too: a challenge that came back after a power cut
    // could be answered again by whoever heard the answer on the air.
    StopOnError(platform::Files().Erase(answerFile.path()));
    StopOnError(platform::Files().SyncDirectoryOf(answerFile.path()));
  } else {
    WriteAnswerFile(outstanding.others);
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
