#include "setup/station_summary.h"

#include "alarm/code_index.h"
#include "alarm/neighbour_list.h"
#include "core/dos_text_file.h"

namespace holva::setup {

namespace {

// The password file's line of code word 1.
constexpr int kFirstCodeWordLine = 4;

void CountNeighbours(const StationUnderCheck& station, StationSummary& summary) {
  const std::vector<NumberedLine> settings = ConfigurationLines(station.config);
  if (settings.size() < static_cast<std::size_t>(kSettingLines)) return;
  const int firstLine = settings[kSettingLines - 1].number + 1;
  for (const NumberedLine& line : station.config) {
    const String255 entry = String255::FromBytes(line.text);
    if (line.number < firstLine || !IsNeighbourEntry(entry)) continue;
    ++summary.neighbours;
    if (ArePositionsReadable(ReceivedPositions(entry)) &&
        ArePositionsReadable(SentPositions(entry))) {
      ++summary.exchanged;
    }
  }
}

std::string ModeText(const StationSummary& summary, bool finnish) {
  if (!summary.modeFileRead) return finnish ? "tilatiedosto puuttuu" : "no mode file";
  if (summary.modeWord == "HAM") return finnish ? "normaalitila (HAM)" : "normal mode (HAM)";
  if (summary.modeWord == "RAVA") return finnish ? "pelastustila (RAVA)" : "rescue mode (RAVA)";
  return (finnish ? "tilan sana \"" : "mode word \"") + summary.modeWord +
         (finnish ? "\" ei kelpaa" : "\" unusable");
}

}  // namespace

StationSummary SummaryOf(const StationUnderCheck& station) {
  StationSummary summary;
  summary.callsign = station.run.settings.ownCallsign.str();
  TextReader mode;
  if (!station.run.settings.modeFile.empty() && mode.Open(station.run.settings.modeFile).ok()) {
    summary.modeFileRead = true;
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
  const std::string index =
      summary.codeIndex.empty() ? (finnish ? "ei 1-5" : "not 1 to 5") : summary.codeIndex;
  const std::string counts = std::to_string(summary.exchanged) + (finnish ? "/" : " of ") +
                             std::to_string(summary.neighbours);
  if (finnish) {
    return summary.callsign + ": " + ModeText(summary, true) + ", koodi-indeksi " + index +
           ", haasteet vaihdettu molempiin suuntiin " + counts + " naapurin kanssa";
  }
  return summary.callsign + ": " + ModeText(summary, false) + ", code index " + index +
         ", challenges exchanged both ways with " + counts + " neighbours";
}

}  // namespace holva::setup
