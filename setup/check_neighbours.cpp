// The neighbour list: the entries' fixed columns, the positions in them,
// duplicates, what the country-wide forwarding can see, and the stations
// that wait for the sysop.
#include <map>

#include "alarm/neighbour_list.h"
#include "core/positions.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

// Compared with the count of configuration lines, not with line numbers of the file, so comment
// lines do not use up the twenty.
constexpr int kLastTableLine = 20;

struct ListState {
  std::map<std::string, int> callsigns;  // the line each was first seen on
  bool afterEmptyLine = false;
  // Starts at the number of setting lines because those come before the list; the first list line
  // that is no comment therefore counts as kSettingLines + 1.
  int configurationLine = kSettingLines;
};

// True for empty text as well; a tab is not a blank here.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A field of positions: empty or all blanks, or five readable positions
// from 1 to 77.
enum class Field { kEmpty, kReadable, kMalformed };

// Blankness is tested first, so a field not filled in yet is never reported as malformed.
Field FieldOf(const String255& text) {
  if (IsBlank(text.str())) return Field::kEmpty;
  return ArePositionsReadable(text) ? Field::kReadable : Field::kMalformed;
}

void CheckCallsign(const NumberedLine& line, ListState& state, Findings& findings) {
  const String255 entry = String255::FromBytes(line.text);
  const std::string callsign = entry.TextBeforeFirstBlank().str();
  // CheckLine keeps lines led by a blank away from here, so an empty callsign does not come from a
  // blank in column 1. An entry of six characters or fewer passes without this error.
  if (callsign.empty() && line.text.size() > 6) {
    findings.Error("HOLVA.SYS", line.number, texts::kNoBlankAfterCallsign);
  } else if (callsign.size() > 6) {
    findings.Error("HOLVA.SYS", line.number, texts::kCallsignTooLong, {callsign});
  } else if (line.text.size() > 6 && line.text[6] != ' ') {
    // Index 6 is column 7, and the size test before it keeps the index inside the text. "ABCDE X"
    // has its blank in column 6 and an X in column 7, so it is reported.
    findings.Error("HOLVA.SYS", line.number, texts::kColumn7NotBlank);
  }
  const std::string key = callsign.empty() ? line.text.substr(0, 6) : callsign;
  // emplace leaves an existing entry alone, so a third listing is also reported against the line
  // of the first.
  const auto [seen, first] = state.callsigns.emplace(key, line.number);
  if (!first) {
    findings.Error("HOLVA.SYS", line.number, texts::kListedTwice, {key, seen->second});
  }
}

void CheckPositions(const NumberedLine& line, Findings& findings) {
  const String255 entry = String255::FromBytes(line.text);
  const Field received = FieldOf(ReceivedPositions(entry));
  const Field sent = FieldOf(SentPositions(entry));
  // A neighbour with neither field filled in gets one note and no more; only when one of the two
  // is filled does an empty other become a warning.
  if (received == Field::kEmpty && sent == Field::kEmpty) {
    findings.Note("HOLVA.SYS", line.number, texts::kNoChallengesYet);
    return;
  }
  if (received == Field::kEmpty) {
    findings.Warning("HOLVA.SYS", line.number, texts::kNoReceivedPositions);
  } else if (received == Field::kMalformed) {
    findings.Error("HOLVA.SYS", line.number, texts::kReceivedPositionsUnreadable);
  }
  if (sent == Field::kEmpty) {
    findings.Warning("HOLVA.SYS", line.number, texts::kNoSentPositions);
  } else if (sent == Field::kMalformed) {
    findings.Error("HOLVA.SYS", line.number, texts::kSentPositionsUnreadable);
  }
}

// Gives one warning at most, and the empty line wins over the count. Once set, afterEmptyLine
// stays set for the rest of the list.
void CheckReach(const NumberedLine& line, const ListState& state, Findings& findings) {
  if (state.afterEmptyLine) {
    findings.Warning("HOLVA.SYS", line.number, texts::kAfterEmptyLine);
  } else if (state.configurationLine > kLastTableLine) {
    findings.Warning("HOLVA.SYS", line.number, texts::kPastLine20);
  }
}

void CheckComment(const NumberedLine& line, Findings& findings) {
  if (line.text.find("UUSI ASEMA") == std::string::npos) return;
  const std::string station =
      String255::FromBytes(line.text).Substring(2, 255).TextBeforeFirstBlank().str();
  findings.Warning("HOLVA.SYS", line.number, texts::kStationWaits, {station});
}

void CheckLine(const NumberedLine& line, ListState& state, Findings& findings) {
  const String255 text = String255::FromBytes(line.text);
  if (IsCommentLine(text)) {
    CheckComment(line, findings);
    return;
  }
  // Counted before the line is looked at, so empty lines and lines led by a blank take up a place
  // too.
  ++state.configurationLine;
  if (line.text.empty()) {
    state.afterEmptyLine = true;
  } else if (text.StartsWith(' ')) {
    findings.Warning("HOLVA.SYS", line.number, texts::kLineLedByBlank);
  } else {
    CheckCallsign(line, state, findings);
    CheckPositions(line, findings);
    CheckReach(line, state, findings);
  }
}

}  // namespace

// Reading the field is not enough: each position must also lie in range, so a 0 that was read well
// still makes the whole field unreadable.
bool ArePositionsReadable(const String255& field) {
  const std::optional<Positions> positions = ReadEntryPositions(field);
  if (!positions) return false;
  for (int p : *positions) {
    if (p < 1 || p > kHighestPosition) return false;
  }
  return true;
}

void CheckNeighbourList(const StationUnderCheck& station, Findings& findings) {
  const std::vector<NumberedLine> settings = ConfigurationLines(station.config);
  if (settings.size() < static_cast<std::size_t>(kSettingLines)) return;
  const int firstLine = settings[kSettingLines - 1].number + 1;
  ListState state;
  for (const NumberedLine& line : station.config) {
    if (line.number >= firstLine) CheckLine(line, state, findings);
  }
}

}  // namespace holva::setup
