#include "alarm/broadcast.h"

#include <optional>

#include "alarm/message_writer.h"
#include "alarm/neighbour_list.h"
#include "core/console.h"
#include "core/cp437.h"
#include "core/event_log.h"
#include "mode/mode_switch.h"

namespace holva {

namespace {

struct BroadcastKind {
  String255 letter;     // as asked for
  String255 logLetter;  // as its log lines name it
  bool regional;        // proved by the answer, else by the code word
  bool switchesAfter;
};

const BroadcastKind kKinds[] = {
    {"C", "C", true, true},
    {"H", "C", true, false},
    {"E", "E", true, false},
    {"D", "D", false, true},
    {"G", "G", false, false},
};

bool HasNoReceivedPositions(const String255& entry) {
  return entry.size() >= 14 && entry.Columns(8, 14) == String255::Repeat(' ', 7);
}

void ReportMissingReceivedPositions(const RunContext& run, const String255& entry) {
  const String255 call = entry.Left(EntryColumns::kCallsignWidth);
  LogEvent(run, Cp437("       Virhe! Ei saatua riviä HOLVA.SYS:ssä ") + call + ":lta");
  ConsoleLine((Cp437("Virhe! HOLVA.SYS:stä puuttuu saatu rivi ") + call + ":n kohdalta.").view());
  ConsoleLine((Cp437("       Hälytys ") + call + Cp437(":lle ei onnistu, muille kyllä!")).view());
  ConsoleLine("");
}

void Send(const RunContext& run, const String255& entry, const String255& logLetter,
          const String255& body) {
  const String255 routing = entry.TextBeforeFirstBlank();
  // A line that names no station gets nothing, and no line says it did.
  if (routing.empty()) return;
  WriteStationMessage(run, routing, body);
  LogEvent(run, "       " + logLetter + Cp437(" tyypin sanoma lähetetty ") + routing + ":lle.");
}

// The answer carries over from an entry to the next when the positions of
// an entry cannot be read.
void SendRegional(const RunContext& run, const BroadcastKind& kind, const String255& entry,
                  String255& answer) {
  if (HasNoReceivedPositions(entry)) {
    ReportMissingReceivedPositions(run, entry);
    return;
  }
  AnswerPositions(run, entry.Copy(EntryColumns::kReceivedFrom, 14), answer);
  const bool allClear = kind.letter == "E";
  Send(run, entry, kind.logLetter,
       allClear ? RegionalAllClearBody(answer) : RegionalAlarmBody(answer));
}

String255 CountryWideBody(const BroadcastKind& kind, const String255& codeWord) {
  const String255 keyword = kind.letter == "D" ? String255("Securite D") : String255("QUM Maa");
  return keyword + " " + codeWord + " " + keyword;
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
    ReportOnConsoleAndInLog(
        run, Cp437("Virhe! Salasanatiedoston koodi-indeksi ei ole välillä 1-5."));
    return std::nullopt;
  }
  std::optional<String255> codeWord = CurrentCodeWord(run);
  if (!codeWord) {
    ReportOnConsoleAndInLog(run, "Virhe! Salasanatiedoston rivi " + DecimalText(line) +
                                     Cp437(" ei ole 78 merkin koodisana, sanomaa ei lähetetty."));
  }
  return codeWord;
}

const BroadcastKind& KindOf(const String255& letter) {
  for (const BroadcastKind& kind : kKinds) {
    if (kind.letter == letter) return kind;
  }
  return kKinds[0];
}

}  // namespace

String255 RegionalAlarmBody(const String255& answer) {
  String255 body = "Securite C ";
  body.Insert(answer, 12);
  return body.Left(17) + " Securite C";
}

String255 RegionalAllClearBody(const String255& answer) {
  String255 body = "QUM Alue  ";
  body.Insert(answer, 10);
  return body.Left(14) + " QUM Alue";
}

void BroadcastAlarm(const RunContext& run, const String255& letter) {
  const BroadcastKind& kind = KindOf(letter);
  std::optional<String255> codeWord;
  if (!kind.regional) codeWord = CodeWordOrReport(run);
  TextReader config;
  config.OpenOrStop("HOLVA.SYS");
  String255 line, answer;
  SkipThroughConfigLine(config, line, kSettingLines);
  while (!config.AtEnd() && (kind.regional || codeWord)) {
    line = config.ReadLine();
    if (line.empty() || IsCommentLine(line)) continue;
    if (kind.regional) {
      SendRegional(run, kind, line, answer);
    } else {
      Send(run, line, kind.logLetter, CountryWideBody(kind, *codeWord));
    }
  }
  config.Close();
  if (codeWord) AdvanceCodeIndex(run);
  if (kind.switchesAfter) SwitchMode(run, kRescueTarget);
}

}  // namespace holva
