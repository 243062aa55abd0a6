// holva-check: reads a station's files with the code HOLVA reads them with
// and reports every condition under which a run would fail or surprise.
#pragma once

#include <string>
#include <vector>

#include "core/run.h"
#include "setup/findings.h"
#include "setup/station_files.h"

namespace holva::setup {

// The station in the current directory, as HOLVA's own readers see it.
struct StationUnderCheck {
  RunContext run;                       // the tables and settings HOLVA loads
  std::vector<NumberedLine> config;     // HOLVA.SYS, every line
  std::vector<NumberedLine> passwords;  // the password file, every line
  bool passwordsRead = false;
};

// Loads HOLVA.SYS and the password file of the station in the current
// directory as a run of HOLVA loads them; false, with the finding, when
// HOLVA.SYS cannot be read. HOLVA's loading may end the run
// (platform::RunEnded) or stop it (platform::FatalStop).
bool LoadConfigurationAndPasswords(StationUnderCheck& station, Findings& findings);

struct StationSummary;
// Checks the station in the current directory; `summary`, when given, gets
// what the station is (left empty when HOLVA.SYS cannot be read).
Findings CheckStation(StationSummary* summary = nullptr);

// The parts of the check, each on the loaded station.
void CheckSettings(const StationUnderCheck& station, Findings& findings);
void CheckPasswordFile(const StationUnderCheck& station, Findings& findings);
void CheckHostFiles(const StationUnderCheck& station, Findings& findings);
void CheckHolvaPrograms(const StationUnderCheck& station, Findings& findings);
void CheckForwarding(const StationUnderCheck& station, Findings& findings);
void CheckWhoCanWrite(const StationUnderCheck& station, Findings& findings);
void CheckExposure(const StationUnderCheck& station, Findings& findings);

// What the event log shows on the air from `sinceMinute` on (minutes of the
// log's local time): regional alarms and all-clears, sent and received,
// and country-wide messages.
struct Exposure {
  int regional = 0;
  int countryWide = 0;
};
Exposure ExposureSince(const std::vector<NumberedLine>& log, long sinceMinute);
// A log line's "dd.mm.yyyy hh:mm" in minutes; -1 for a line without it.
long LogLineMinute(const std::string& line);
// Past these the check advises a new password file: ten overheard answers
// give an eavesdropper about a 1 in 40 chance of answering a fresh
// challenge (twenty, 1 in 5); four code words on the air leave one.
inline constexpr int kMostRegionalExchanges = 10;
inline constexpr int kMostCountryWideMessages = 4;
void CheckNeighbourList(const StationUnderCheck& station, Findings& findings);
// A field of an entry that holds five positions from 1 to 77.
bool ArePositionsReadable(const String255& field);
void CheckLeftovers(const StationUnderCheck& station, Findings& findings);
// HOLVA.NRO: stamps ahead of the clock, fields that do not read.
void CheckStationRecord(const StationUnderCheck& station, Findings& findings);
// Every station file that is a FIFO, a device or a socket, and a link as
// the host's import file or the held mail.
void CheckFileKinds(const StationUnderCheck& station, Findings& findings);
// HOLVA.SYS as a FIFO, a device or a socket, which the check cannot read
// either: named, and true.
bool ConfigFileIsNoFile(Findings& findings);
// Whether the file is there but a FIFO, a device or a socket: it is named
// as such, never as missing.
bool IsSpecialFile(const std::string& path);
// Whether anything stands under the name: a file that is there but cannot
// be read is named as unreadable, never as missing.
bool IsThere(const std::string& path);

// The characters that the host's shell and every terminal pass unchanged,
// so that an operator can type them: letters and digits.
bool IsSafeSecretCharacter(char c);

// The separator a directory setting must end with on this system, quoted
// as the findings name it: '/' on Linux, '\' on Windows.
std::string QuotedSeparator();

}  // namespace holva::setup
