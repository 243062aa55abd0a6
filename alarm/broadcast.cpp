#include "alarm/broadcast.h"

#include <optional>
#include <vector>

#include "alarm/code_index.h"
#include "alarm/doubts.h"
#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "alarm/station_messages.h"
#include "alarm/texts.h"
#include "core/console.h"
#include "core/event_log.h"
#include "core/filled_text.h"

namespace holva {

namespace {

struct BroadcastRow {
  Broadcast kind;
  String255 logLetter;  // as its "lähetetty" lines name it
  bool regional;        // proved by the answer, else by the code word
  String255 (*body)(const String255& proof);
};

String255 CountryWideAlarmBody(const String255& codeWord) {
  return CountryWideBody(MessageType::kCountryWideAlarm, codeWord);
}

String255 CountryWideAllClearBody(const String255& codeWord) {
  return CountryWideBody(MessageType::kCountryWideAllClear, codeWord);
}

const BroadcastRow kBroadcasts[] = {
    {Broadcast::kRegionalAlarm, "C", true, RegionalAlarmBody},
    {Broadcast::kRegionalAllClear, "E", true, RegionalAllClearBody},
    {Broadcast::kCountryWideAlarm, "D", false, CountryWideAlarmBody},
    {Broadcast::kCountryWideAllClear, "G", false, CountryWideAllClearBody},
};

const BroadcastRow& RowOf(Broadcast kind) {
  for (const BroadcastRow& row : kBroadcasts) {
    if (row.kind == kind) return row;
  }
  return kBroadcasts[0];  // every kind has its row
}

bool HasNoReceivedPositions(const String255& entry) {
  return entry.size() >= 14 && entry.Columns(8, 14) == String255::Repeat(' ', 7);
}

void ReportMissingReceivedPositions(const RunContext& run, const String255& entry) {
  const String255 call = entry.Left(EntryColumns::kCallsignWidth);
  LogEvent(run, Filled(texts::kNoReceivedLineLogged, {call}));
  ConsoleLine(Filled(texts::kNoReceivedLine, {call}).view());
  ConsoleLine(Filled(texts::kAlarmFailsForOne, {call}).view());
  ConsoleLine("");
}

String255 Send(const RunContext& run, MessageBatch& batch, const String255& entry,
               const BroadcastRow& row, const String255& body) {
  const String255 routing = entry.TextBeforeFirstBlank();
  // A line that names no station gets nothing, and no line says it did.
  if (routing.empty()) return routing;
  batch.WriteStation(routing, body);
  LogEvent(run, Filled(texts::kBroadcastSent, {row.logLetter, routing}));
  return routing;
}

// The answer carries over from an entry to the next when the positions of
// an entry cannot be read.
String255 SendRegional(const RunContext& run, MessageBatch& batch, const BroadcastRow& row,
                       const String255& entry, String255& answer) {
  if (HasNoReceivedPositions(entry)) {
    ReportMissingReceivedPositions(run, entry);
    return String255();
  }
  AnswerPositions(run, entry.Substring(EntryColumns::kReceivedFrom, 14), answer);
  return Send(run, batch, entry, row, row.body(answer));
}

void ReportOnConsoleAndInLog(const RunContext& run, const String255& text) {
  ConsoleLine(text.view());
  LogEvent(run, text);
}

// Without a sound code word nothing is sent and the index stays: the
// neighbours would refuse the message, or worse, accept a short one.
std::optional<String255> CodeWordOrReport(const RunContext& run) {
  const int line = CurrentCodeWordLine(run);
  if (line == 0) {
    ReportOnConsoleAndInLog(run, texts::kCodeIndexOutOfRange);
    return std::nullopt;
  }
  std::optional<String255> codeWord = CurrentCodeWord(run);
  if (!codeWord) {
    ReportOnConsoleAndInLog(run, Filled(texts::kCodeWordNotSound, {DecimalText(line)}));
  }
  return codeWord;
}

}  // namespace

void BroadcastAlarm(const RunContext& run, Broadcast kind) {
  const BroadcastRow& row = RowOf(kind);
  std::optional<String255> codeWord;
  if (!row.regional) codeWord = CodeWordOrReport(run);
  TextReader config;
  config.OpenOrStop("HOLVA.SYS");
  String255 line, answer;
  SkipThroughConfigLine(config, line, kSettingLines);
  MessageBatch batch(run);
  std::vector<String255> answering;  // each answers a regional message with a new challenge
  while (!config.AtEnd() && (row.regional || codeWord)) {
    line = config.ReadLine();
    if (line.empty() || IsCommentLine(line)) continue;
    if (row.regional) {
      const String255 sent = SendRegional(run, batch, row, line, answer);
      if (!sent.empty()) answering.push_back(sent);
    } else {
      Send(run, batch, line, row, row.body(*codeWord));
    }
  }
  config.Close();
  batch.Commit();
  AwaitReplies(answering);
  if (codeWord) AdvanceCodeIndex(run);
}

}  // namespace holva
