// A station's readiness report: what a coordinator far away needs to know
// of it, as one ordinary BBS message that the sysop sends or holva-check
// writes into the host's import file. Plain text, one fact a line, the
// version first so that a later HOLVA still reads it:
//
//   HOLVA readiness report 1
//   station: OH2RAA
//   sysop: OH2SYS
//   made: 2027-01-01 13:20:05
//   mode: HAM
//   code index: 1
//   password file: hmac-sha256:3f2a...
//   check: 0 errors, 1 warnings
//   neighbour: OH3RBB received 7 61 3 40 12 sent 8 15 22 29 36
//   pending: OH9NEW received 1 2 3 4 5
//   end of report
//
// The positions go over the air in the clear anyway; no answer, code word
// or secret line is in it, only the password file's keyed fingerprint
// (core/password_fingerprint.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "setup/findings.h"
#include "setup/station_check.h"
#include "setup/station_summary.h"

namespace holva::setup {

inline constexpr const char* kReportVersionLine = "HOLVA readiness report 1";

// The report's lines, without line ends. A field that holds no readable
// positions is "none" when blank and "unreadable" otherwise: the report
// carries five positions or a word, never what else a field holds.
std::vector<std::string> ReadinessReportLines(const StationUnderCheck& station,
                                              const StationSummary& summary,
                                              const Findings& findings,
                                              const platform::LocalTime& made);

// The message's title: "HOLVA readiness OH2RAA".
std::string ReadinessReportTitle(const StationSummary& summary);

// Where --to sends the report: "OH2CRD@OH5BBS" is the user OH2CRD at the
// BBS OH5BBS, "OH2CRD" the user's mailbox at this station's own host
// (routing "": the station's own callsign).
struct ReportAddress {
  std::string addressee, routing;
};
// Nothing when a part is no callsign of 1 to 6 letters and digits.
std::optional<ReportAddress> ParseReportAddress(const std::string& text);

// Loads the station in the current directory, writes its report into the
// host's import file as a message to `to`, under the host's import lock,
// and returns the import file's path. Throws std::runtime_error with the
// reason when the station cannot be loaded.
std::string SendReadinessReport(const ReportAddress& to, const platform::LocalTime& made);
// The report of the station in the current directory, one line each.
std::vector<std::string> MakeReadinessReport(const platform::LocalTime& made);

}  // namespace holva::setup
