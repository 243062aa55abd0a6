/*
 * Loads the station in the current directory the way a run of HOLVA does and passes it through a
 * fixed row of checks that share one list of findings. Without a readable HOLVA.SYS the row is not
 * entered at all. A fatal stop or an ended run, in the loading or in a check, becomes one more
 * finding after those already gathered.
 */
#include "setup/station_check.h"

#include "setup/station_summary.h"
#include "setup/texts.h"

#include "core/line_table.h"
#include "platform/case_names.h"
#include "platform/platform.h"
#include "platform/run_end.h"

namespace holva::setup {

bool LoadConfigurationAndPasswords(StationUnderCheck& station, Findings& findings) {
  // Stands before the first open, because opening a FIFO to read can wait for a writer without
  // end.
  if (ConfigFileIsNoFile(findings)) return false;
  const auto config = ReadNumberedLines("HOLVA.SYS");
  if (!config) {
    if (IsThere("HOLVA.SYS")) {
      findings.Error("HOLVA.SYS", 0, texts::kConfigurationUnreadable);
    } else {
      findings.Error("HOLVA.SYS", 0, texts::kConfigurationMissing);
    }
    return false;
  }
  station.config = *config;
  std::vector<std::string> wholeLines;
  ReadLineTable(station.run, "HOLVA.SYS", station.run.config.entries(), &wholeLines);
  station.run.TakeSettingsFromConfig(wholeLines);
  const std::string& passwordFile = station.run.settings.passwordFile;
  // An empty setting still counts as loaded: the checks run, with passwordsRead left false.
  if (passwordFile.empty()) return true;
  // A password file that cannot be read does not end the check either; passwordsRead tells it from
  // a file that was read and is empty.
  if (const auto passwords = ReadNumberedLines(passwordFile)) {
    station.passwords = *passwords;
    ReadLineTable(station.run, passwordFile, station.run.passwords.entries());
    station.passwordsRead = true;
  }
  return true;
}

bool IsSafeSecretCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

std::string QuotedSeparator() { return {'\'', platform::kSeparator, '\''}; }

Findings CheckStation(StationSummary* summary) {
  Findings findings;
  StationUnderCheck station;
  try {
    if (!LoadConfigurationAndPasswords(station, findings)) return findings;
    // Filled before the checks, so that a stop in one of them still leaves the caller a summary.
    if (summary) *summary = SummaryOf(station);
    CheckSettings(station, findings);
    CheckFileKinds(station, findings);
    CheckPasswordFile(station, findings);
    CheckWhoCanWrite(station, findings);
    CheckHostFiles(station, findings);
    CheckHolvaPrograms(station, findings);
    CheckNeighbourList(station, findings);
    CheckForwarding(station, findings);
    CheckLeftovers(station, findings);
    CheckStationRecord(station, findings);
    CheckExposure(station, findings);
  } catch (const platform::FatalStop& stop) {
    findings.Error("station", 0, texts::kFileUnreadable, {stop.report});
  } catch (const platform::RunEnded& end) {
    // HOLVA's loading ended the run, as a missing file ends it.
    findings.Error("station", 0, texts::kRunWouldEnd, {end.status});
  }
  return findings;
}

}  // namespace holva::setup
