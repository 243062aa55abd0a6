// The seven settings at the head of HOLVA.SYS and the paths they name.
#include "platform/case_names.h"
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

// One row for each setting. Its number counts configuration lines, as ConfigurationLines gives
// them, not lines of the file. The same number picks the value in SettingText and SettingIsEmpty,
// so the table and those two must change together.
struct SettingRule {
  int line;
  const TwoLanguageText& role;
  const TwoLanguageText* ifEmpty;  // nullptr: empty is allowed
};

const SettingRule kSettings[] = {
    {1, texts::kOwnCallsignRole, &texts::kNoOwnCallsign},
    {2, texts::kImportFileRole, &texts::kNoImportFile},
    {3, texts::kPasswordFileRole, &texts::kNoRunCanStart},
    {4, texts::kSysopCallsignRole, &texts::kNoSysopCallsign},
    {5, texts::kInitDirectoryRole, nullptr},
    {6, texts::kModeFileRole, &texts::kNoModeFileSetting},
    {7, texts::kEventLogRole, &texts::kNoEventLog},
};

// The file line of configuration line k, or the last line of the file.
int FileLineOf(const StationUnderCheck& station, int k) {
  // k starts at 1, so setting k is at index k - 1. With only four configuration lines, setting 5
  // is reported at the last line of the file; an empty file gives 0, which FormatFinding prints
  // without a line number.
  const std::vector<NumberedLine> lines = ConfigurationLines(station.config);
  if (k <= static_cast<int>(lines.size())) return lines[k - 1].number;
  return station.config.empty() ? 0 : station.config.back().number;
}

const std::string& SettingText(const StationUnderCheck& station, int line) {
  // Settings 1 and 4 are callsigns, not paths, and get this empty text, which CheckSettings takes
  // as no path to look at. It is static because the function returns a reference.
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
  findings.Error("HOLVA.SYS", FileLineOf(station, rule.line), texts::kNoSuchDirectory,
                 {rule.role, directory});
}

void CheckInitPrefix(const StationUnderCheck& station, Findings& findings) {
  const std::string& prefix = station.run.settings.initPrefix;
  // Empty is allowed, as the nullptr in kSettings says; anything else must end in a separator.
  if (prefix.empty() || platform::EndsWithSeparator(prefix)) return;
  findings.Error("HOLVA.SYS", FileLineOf(station, 5), texts::kInitDirectoryWithoutSeparator,
                 {QuotedSeparator(), prefix});
}

}  // namespace

void CheckSettings(const StationUnderCheck& station, Findings& findings) {
  for (const SettingRule& rule : kSettings) {
    if (rule.ifEmpty && SettingIsEmpty(station, rule.line)) {
      findings.Error("HOLVA.SYS", FileLineOf(station, rule.line), texts::kSettingEmpty,
                     {rule.line, rule.role, *rule.ifEmpty});
      // An empty setting gets this one finding; its path is not looked at.
      continue;
    }
    const std::string& path = SettingText(station, rule.line);
    // Setting 5 names a directory itself; the others name a file, whose directory is what must
    // exist.
    const std::string directory = rule.line == 5 ? path : DirectoryOf(path);
    // Without its separator the INIT directory is reported by itself below.
    if (rule.line == 5 && !path.empty() && !platform::EndsWithSeparator(path)) continue;
    if (!path.empty()) CheckDirectoryOf(station, rule, directory, findings);
  }
  CheckInitPrefix(station, findings);
}

}  // namespace holva::setup
