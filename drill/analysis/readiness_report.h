// The readiness reports that stations send their coordinator (holva-check
// --report), read back: one or more in a text (a message file as the host
// keeps it, a mailbox saved to a file, what a sysop pasted), each from its
// version line to its "end of report". The drill reads them with its own
// table, as it reads HOLVA's messages: version 1 is
//
//   HOLVA readiness report 1
//   station: OH2RAA            sysop: OH2SYS (one key a line)
//   made: 2027-01-01 13:20:05  mode: HAM    code index: 1
//   password file: hmac-sha256:<64 hexadecimal digits>
//   check: 0 errors, 1 warnings
//   neighbour: OH3RBB received 7 61 3 40 12 sent 8 15 22 29 36
//   pending: OH9NEW received 1 2 3 4 5
//   end of report
//
// where a positions field is five positions, "none" or "unreadable".
#pragma once

#include <string>
#include <vector>

namespace holva::drill {

struct ReportedNeighbour {
  std::string callsign, received, sent;  // "none", "unreadable" or positions
};

struct StationReport {
  std::string source;  // "FILE:LINE" of its version line
  std::string callsign, sysop, made, mode, codeIndex, fingerprint, check;
  long long madeSecond = 0;  // `made` in seconds of the civil calendar
  std::vector<ReportedNeighbour> neighbours;
  std::vector<ReportedNeighbour> pending;  // `sent` empty
};

// Every report in `text`, in order. Throws std::runtime_error, its text
// beginning with `source` and the line, for a report of another version
// than 1, one cut short, a line that version 1 has not, a key missing, a
// time that is no time, or a station or neighbour named by what is no
// callsign.
std::vector<StationReport> ParseReports(const std::string& text, const std::string& source);

// "yyyy-mm-dd hh:mm:ss" in seconds from a fixed day; -1 when it is none.
long long CivilSeconds(const std::string& text);

}  // namespace holva::drill
