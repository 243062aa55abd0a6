// The seven settings at the head of HOLVA.SYS and the paths they name.
#include "platform/case_names.h"
#include "platform/platform.h"
#include "setup/station_check.h"

namespace holva::setup {

namespace {

struct SettingRule {
  int line;
  const char* role;
  const char* roleFi;
  const char* ifEmpty;  // nullptr: empty is allowed
  const char* ifEmptyFi;
};

const SettingRule kSettings[] = {
    {1, "the station's callsign", "aseman tunnus",
     "no message to a neighbour and no notice to the sysop is written",
     "naapureille ei lähde sanomia eikä sysopille ilmoituksia"},
    {2, "the host's import file", "BBS:n import-tiedosto", "no message reaches the host",
     "yksikään sanoma ei mene BBS:lle"},
    {3, "the password file", "salasanatiedosto", "no run of HOLVA can start",
     "HOLVA ei käynnisty lainkaan"},
    {4, "the sysop's callsign", "sysopin tunnus", "the notices to the sysop have no addressee",
     "sysopin ilmoituksilla ei ole vastaanottajaa"},
    {5, "the directory of INIT.SRV", "INIT.SRV:n hakemisto", nullptr, nullptr},
    {6, "the mode file", "tilatiedosto", "every mode switch stops with \"HOLVA.MOD puuttuu\"",
     "jokainen tilanvaihto pysähtyy: \"HOLVA.MOD puuttuu\""},
    {7, "the event log", "tapahtumaloki",
     "the log lines go to the operator's screen instead of a file",
     "lokirivit menevät operaattorin ruudulle eikä tiedostoon"},
};

// The file line of configuration line k, or the last line of the file.
int FileLineOf(const StationUnderCheck& station, int k) {
  const std::vector<NumberedLine> lines = ConfigurationLines(station.config);
  if (k <= static_cast<int>(lines.size())) return lines[k - 1].number;
  return station.config.empty() ? 0 : station.config.back().number;
}

const std::string& SettingText(const StationUnderCheck& station, int line) {
  static const std::string kNone;
  const Settings& s = station.run.settings;
  switch (line) {
    case 2:
      return s.importPath;
    case 3:
      return s.passwordFile;
    case 5:
      return s.initPrefix;
    case 6:
      return s.modeFile;
    case 7:
      return s.logPath;
  }
  return kNone;
}

bool SettingIsEmpty(const StationUnderCheck& station, int line) {
  if (line == 1) return station.run.settings.ownCallsign.empty();
  if (line == 4) return station.run.settings.sysopCallsign.empty();
  return SettingText(station, line).empty();
}

void CheckDirectoryOf(const StationUnderCheck& station, const SettingRule& rule,
                      const std::string& directory, Findings& findings) {
  if (directory.empty() || platform::Files().StatusOf(directory).directory) return;
  findings.Error("HOLVA.SYS", FileLineOf(station, rule.line),
                 std::string(rule.role) + ": the directory " + directory + " does not exist",
                 std::string(rule.roleFi) + ": hakemistoa " + directory + " ei ole");
}

void CheckInitPrefix(const StationUnderCheck& station, Findings& findings) {
  const std::string& prefix = station.run.settings.initPrefix;
  if (prefix.empty() || platform::EndsWithSeparator(prefix)) return;
  const std::string separator = QuotedSeparator();
  findings.Error("HOLVA.SYS", FileLineOf(station, 5),
                 "the directory of INIT.SRV has no trailing " + separator + ": HOLVA joins \"" +
                     prefix + "\" and \"INIT.SRV\" into " + prefix +
                     "INIT.SRV and finds no host files",
                 "INIT.SRV:n hakemiston lopusta puuttuu " + separator + ": HOLVA etsii tiedostoa " +
                     prefix + "INIT.SRV eikä löydä BBS:n tiedostoja");
}

}  // namespace

void CheckSettings(const StationUnderCheck& station, Findings& findings) {
  for (const SettingRule& rule : kSettings) {
    if (rule.ifEmpty && SettingIsEmpty(station, rule.line)) {
      findings.Error("HOLVA.SYS", FileLineOf(station, rule.line),
                     "setting " + std::to_string(rule.line) + " (" + rule.role +
                         ") is empty or missing: " + rule.ifEmpty,
                     "asetus " + std::to_string(rule.line) + " (" + rule.roleFi +
                         ") puuttuu tai on tyhjä: " + rule.ifEmptyFi);
      continue;
    }
    const std::string& path = SettingText(station, rule.line);
    const std::string directory = rule.line == 5 ? path : DirectoryOf(path);
    // Without its separator the INIT directory is reported by itself below.
    if (rule.line == 5 && !path.empty() && !platform::EndsWithSeparator(path)) continue;
    if (!path.empty()) CheckDirectoryOf(station, rule, directory, findings);
  }
  CheckInitPrefix(station, findings);
}

}  // namespace holva::setup
