// Regional alarms (type C) and all-clears (type E) from a direct neighbour.
// Both carry the answer to the challenge this station last gave the sender,
// computed from the sent positions of the sender's entry. A right answer
// consumes the challenge: a new one goes back to the sender at once.
#include "alarm/doubts.h"
#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/neighbour_rewrite.h"
#include "alarm/station_messages.h"
#include "core/event_log.h"
#include "core/filled_text.h"
#include "mode/import_hold.h"
#include "mode/mode_switch.h"
#include "server/handlers.h"
#include "server/texts.h"

namespace holva {

namespace {

bool AnswerIsRight(const RunContext& run, const String255& entry, const String255& given) {
  const std::optional<String255> expected = ExpectedAnswer(run, SentPositions(entry));
  return expected && *expected == given;
}

// The alarm's entry keeps columns 1 to 22, gets the challenge from column
// 23 and 16 blanks after it.
String255 AlarmEntry(const String255& line, const String255& challenge) {
  String255 entry = line.Left(22) + String255::Repeat(' ', 16);
  entry.Insert(challenge, EntryColumns::kSentFrom);
  return entry;
}

// The all-clear's entry keeps columns 1 to 21, a blank and the challenge.
String255 AllClearEntry(const String255& line, const String255& challenge) {
  return line.Left(21) + " " + challenge;
}

String255 AcceptAlarm(const RunContext& run, const String255& sender, const String255& line) {
  LogEvent(run, Filled(texts::kArrived, {"C", sender}));
  if (ModeWordAllowsSwitch(run)) HoldImportFile(run);
  const String255 challenge = DrawPositions();
  // Replies to the callsign field as it stands, trailing blanks included.
  WriteStationMessage(run, line.Left(EntryColumns::kCallsignWidth), ChallengeReplyBody(challenge));
  LogEvent(run, Filled(texts::kAlarmReplySent, {sender}));
  return AlarmEntry(line, challenge);
}

String255 AcceptAllClear(const RunContext& run, const String255& sender, const String255& line) {
  LogEvent(run, Filled(texts::kArrived, {"E", sender}));
  const String255 challenge = DrawPositions();
  WriteStationMessage(run, sender, ChallengeReplyBody(challenge));
  LogEvent(run, Filled(texts::kMessageSent, {"B", sender}));
  return AllClearEntry(line, challenge);
}

void LogWrongAnswer(const RunContext& run, const String255& letter, const String255& sender) {
  LogEvent(run, Filled(texts::kWrongPassword, {letter, sender}));
  NoteWrongAnswer(run, letter, sender);
}

// What tells a regional alarm (C) and its all-clear (E) apart: where the
// answer stands in the keyword line, what an accepted entry becomes, what
// happens to a refused entry and to the copy, and where the mode goes.
struct RegionalRule {
  String255 letter;
  int answerFrom, answerTo;  // columns of the keyword line
  String255 (*accept)(const RunContext&, const String255& sender, const String255& line);
  // A refused alarm's entry is dropped from the copy, which is then
  // discarded whole: nothing of HOLVA.SYS changes. The all-clear's copy is
  // always committed, so a refused entry must be kept in it as it stands.
  bool keepsRefusedEntry;
  ModeTarget target;
};

const RegionalRule kAlarm{"C", 12, 16, AcceptAlarm, false, ModeTarget::kRescue};
const RegionalRule kAllClear{"E", 10, 14, AcceptAllClear, true, ModeTarget::kNormal};

void HandleRegional(const RunContext& run, const String255& sender, const String255& keywordLine,
                    const RegionalRule& rule) {
  NeighbourListRewrite rewrite(kDecisionTemporary);
  bool accepted = false;
  String255 line;
  while (rewrite.Next(line)) {
    if (!EntryBelongsTo(line, sender)) {
      rewrite.KeepCurrentLine();
    } else if (AnswerIsRight(run, line, keywordLine.Columns(rule.answerFrom, rule.answerTo))) {
      rewrite.WriteNewLine(rule.accept(run, sender, line));
      accepted = true;
    } else {
      LogWrongAnswer(run, rule.letter, sender);
      if (rule.keepsRefusedEntry) rewrite.KeepCurrentLine();
    }
  }
  if (!accepted && !rule.keepsRefusedEntry) {
    rewrite.Discard();
    return;
  }
  rewrite.Commit();
  if (!accepted) return;
  NoteRightAnswer(sender);
  // The all-clear gives the held mail back before the switch; the alarm
  // held it when it was accepted.
  if (rule.target == ModeTarget::kNormal && ModeWordAllowsSwitch(run)) ReleaseImportFile(run);
  SwitchMode(run, rule.target);
}

}  // namespace

void HandleRegionalAlarm(const RunContext& run, const String255& sender,
                         const String255& keywordLine) {
  HandleRegional(run, sender, keywordLine, kAlarm);
}

void HandleRegionalAllClear(const RunContext& run, const String255& sender,
                            const String255& keywordLine) {
  HandleRegional(run, sender, keywordLine, kAllClear);
}

}  // namespace holva
