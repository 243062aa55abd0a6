/*
 * Condenses a checked station into one line of text. SummaryOf gathers plain values from the
 * station's settings, mode file, password lines and configuration. FormatSummary then builds the
 * sentence from those values alone and picks the language last.
 */
#include "setup/station_summary.h"

#include "alarm/code_index.h"
#include "alarm/neighbour_list.h"
#include "core/dos_text_file.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

// The password file's line of code word 1.
constexpr int kFirstCodeWordLine = 4;

void CountNeighbours(const StationUnderCheck& station, StationSummary& summary) {
  const std::vector<NumberedLine> settings = ConfigurationLines(station.config);
  // With too few settings there is no last one to count from, so both counts stay 0.
  if (settings.size() < static_cast<std::size_t>(kSettingLines)) return;
  const int firstLine = settings[kSettingLines - 1].number + 1;
  for (const NumberedLine& line : station.config) {
    const String255 entry = String255::FromBytes(line.text);
    if (line.number < firstLine || !IsNeighbourEntry(entry)) continue;
    ++summary.neighbours;
    // Both directions must be readable, so exchanged can never exceed neighbours.
    if (ArePositionsReadable(ReceivedPositions(entry)) &&
        ArePositionsReadable(SentPositions(entry))) {
      ++summary.exchanged;
    }
  }
}

Said ModeText(const StationSummary& summary) {
  if (!summary.modeFileRead) return Filled(texts::kNoModeFile);
  // The match is exact: "ham" in lower case is reported as unusable.
  if (summary.modeWord == "HAM") return Filled(texts::kNormalMode);
  if (summary.modeWord == "RAVA") return Filled(texts::kRescueMode);
  return Filled(texts::kUnusableModeWord, {summary.modeWord});
}

}  // namespace

StationSummary SummaryOf(const StationUnderCheck& station) {
  StationSummary summary;
  summary.callsign = station.run.settings.ownCallsign.str();
  TextReader mode;
  if (!station.run.settings.modeFile.empty() && mode.Open(station.run.settings.modeFile).ok()) {
    summary.modeFileRead = true;
    // An empty file leaves "" with modeFileRead set, so ModeText reports an unusable word, not a
    // missing file.
    summary.modeWord = mode.AtEnd() ? "" : mode.ReadLine().str();
    mode.Close();
  }
  // Only a usable index is shown: the line could be a secret one of a
  // file whose lines were shifted.
  if (station.passwordsRead && CurrentCodeWordLine(station.run) != 0) {
    summary.codeIndex = std::to_string(CurrentCodeWordLine(station.run) - kFirstCodeWordLine + 1);
  }
  CountNeighbours(station, summary);
  return summary;
}

std::string FormatSummary(const StationSummary& summary, bool finnish) {
  // An empty codeIndex means none, so a phrase fills its place.
  const TextValue index =
      summary.codeIndex.empty() ? TextValue(texts::kNoCodeIndex) : TextValue(summary.codeIndex);
  return Filled(texts::kSummary,
                {summary.callsign, ModeText(summary), index, summary.exchanged, summary.neighbours})
      .In(finnish);
}

}  // namespace holva::setup
