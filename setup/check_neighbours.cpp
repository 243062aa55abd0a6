// The neighbour list: the entries' fixed columns, the positions in them,
// duplicates, what the country-wide forwarding can see, and the stations
// that wait for the sysop.
#include <map>

#include "alarm/neighbour_list.h"
#include "core/positions.h"
#include "setup/station_check.h"

namespace holva::setup {

namespace {

constexpr int kLastTableLine = 20;

struct ListState {
  std::map<std::string, int> callsigns;  // the line each was first seen on
  bool afterEmptyLine = false;
  int configurationLine = kSettingLines;
};

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A field of positions: empty or all blanks, or five readable positions
// from 1 to 77.
enum class Field { kEmpty, kReadable, kMalformed };

Field FieldOf(const String255& text) {
  if (IsBlank(text.str())) return Field::kEmpty;
  return ArePositionsReadable(text) ? Field::kReadable : Field::kMalformed;
}

void CheckCallsign(const NumberedLine& line, ListState& state, Findings& findings) {
  const String255 entry = String255::FromBytes(line.text);
  const std::string callsign = entry.TextBeforeFirstBlank().str();
  if (callsign.empty() && line.text.size() > 6) {
    findings.Error("HOLVA.SYS", line.number,
                   "the entry has no blank after its callsign: it gets "
                   "no message from this station",
                   "rivillä ei ole välilyöntiä tunnuksen jälkeen: asema ei saa tältä sanomia");
  } else if (callsign.size() > 6) {
    findings.Error("HOLVA.SYS", line.number,
                   "the callsign " + callsign +
                       " is longer than the six columns of an entry: its positions are misread",
                   "tunnus " + callsign +
                       " on pidempi kuin rivin kuusi saraketta: sen paikat "
                       "luetaan väärin");
  } else if (line.text.size() > 6 && line.text[6] != ' ') {
    findings.Error("HOLVA.SYS", line.number,
                   "column 7 is not a blank: the received positions are misread",
                   "sarake 7 ei ole välilyönti: saadut paikat luetaan väärin");
  }
  const std::string key = callsign.empty() ? line.text.substr(0, 6) : callsign;
  const auto [seen, first] = state.callsigns.emplace(key, line.number);
  if (!first) {
    findings.Error("HOLVA.SYS", line.number,
                   key + " is listed twice (first on line " + std::to_string(seen->second) +
                       "): its challenges go out of step",
                   key + " on listassa kahdesti (ensin rivillä " + std::to_string(seen->second) +
                       "): sen haasteet menevät epätahtiin");
  }
}

void CheckPositions(const NumberedLine& line, Findings& findings) {
  const String255 entry = String255::FromBytes(line.text);
  const Field received = FieldOf(ReceivedPositions(entry));
  const Field sent = FieldOf(SentPositions(entry));
  if (received == Field::kEmpty && sent == Field::kEmpty) {
    findings.Note("HOLVA.SYS", line.number,
                  "no challenges exchanged with this neighbour yet: give command A here and at "
                  "the neighbour",
                  "tämän naapurin kanssa ei ole vielä vaihdettu haasteita: anna komento A täällä "
                  "ja naapurissa");
    return;
  }
  if (received == Field::kEmpty) {
    findings.Warning("HOLVA.SYS", line.number,
                     "no received positions yet: a regional alarm cannot go to this neighbour "
                     "until its challenge arrives (command A at both stations)",
                     "saatuja paikkoja ei vielä ole: alueellinen hälytys ei mene tälle naapurille "
                     "ennen sen haastetta (komento A molemmilla asemilla)");
  } else if (received == Field::kMalformed) {
    findings.Error("HOLVA.SYS", line.number,
                   "the received positions (columns 8-21) cannot be read: the alarms to this "
                   "neighbour carry a wrong answer",
                   "saatuja paikkoja (sarakkeet 8-21) ei voi lukea: tämän naapurin hälytykset "
                   "saavat väärän vastauksen");
  }
  if (sent == Field::kEmpty) {
    findings.Warning("HOLVA.SYS", line.number,
                     "no sent positions yet: this neighbour's alarms are refused until command A",
                     "annettuja paikkoja ei vielä ole: tämän naapurin hälytykset hylätään ennen "
                     "komentoa A");
  } else if (sent == Field::kMalformed) {
    findings.Error("HOLVA.SYS", line.number,
                   "the sent positions (columns 23-36) cannot be read: this neighbour's alarms "
                   "are refused",
                   "annettuja paikkoja (sarakkeet 23-36) ei voi lukea: tämän naapurin hälytykset "
                   "hylätään");
  }
}

void CheckReach(const NumberedLine& line, const ListState& state, Findings& findings) {
  if (state.afterEmptyLine) {
    findings.Warning(
        "HOLVA.SYS", line.number,
        "an empty line above ends the table that the country-wide forwarding reads: "
        "this neighbour gets no country-wide message passed on",
        "yllä oleva tyhjä rivi päättää maan kattavan välityksen taulukon: tämä naapuri "
        "ei saa välitettyjä maan kattavia sanomia");
  } else if (state.configurationLine > kLastTableLine) {
    findings.Warning("HOLVA.SYS", line.number,
                     "past configuration line 20: this neighbour gets no country-wide message "
                     "passed on",
                     "asetusrivin 20 jälkeen: tämä naapuri ei saa välitettyjä maan kattavia "
                     "sanomia");
  }
}

void CheckComment(const NumberedLine& line, Findings& findings) {
  if (line.text.find("UUSI ASEMA") == std::string::npos) return;
  const std::string station =
      String255::FromBytes(line.text).Substring(2, 255).TextBeforeFirstBlank().str();
  findings.Warning("HOLVA.SYS", line.number,
                   "the station " + station + " waits for the sysop's \"" + station +
                       " OK\" or \"" + station + " NIL\"",
                   "asema " + station + " odottaa sysopin päätöstä \"" + station + " OK\" tai \"" +
                       station + " NIL\"");
}

void CheckLine(const NumberedLine& line, ListState& state, Findings& findings) {
  const String255 text = String255::FromBytes(line.text);
  if (IsCommentLine(text)) {
    CheckComment(line, findings);
    return;
  }
  ++state.configurationLine;
  if (line.text.empty()) {
    state.afterEmptyLine = true;
  } else if (text.StartsWith(' ')) {
    findings.Warning("HOLVA.SYS", line.number,
                     "a line led by a blank carries no neighbour; command A removes it",
                     "välilyönnillä alkava rivi ei ole naapuri; komento A poistaa sen");
  } else {
    CheckCallsign(line, state, findings);
    CheckPositions(line, findings);
    CheckReach(line, state, findings);
  }
}

}  // namespace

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
