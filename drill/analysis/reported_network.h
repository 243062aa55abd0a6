// A real network rebuilt from its stations' readiness reports, as
// ReadRealNetwork rebuilds it from their directories: each station's
// neighbour list from the positions it reported, and its password file
// from the coordinator's copy at the code index it reported, or, when its
// fingerprint is not that file's, another file (one for each fingerprint
// that is not the coordinator's), so that the rehearsal shows where the
// flood stops. A station reported twice is rehearsed from its newest
// report.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "drill/analysis/readiness_report.h"
#include "drill/network/network.h"

namespace holva::drill {

struct ReportedNetwork {
  NetworkDescription network;
  std::vector<StationReport> rehearsed;  // one a station, in the order of the network
  // What the reports themselves say: stale reports, other password files.
  std::vector<std::string> findings;
  std::vector<std::string> otherPasswordFile;  // stations whose fingerprint is not the file's
  std::string passwordFileName;
};

inline constexpr long long kStaleSeconds = 24LL * 60 * 60;

// Throws std::runtime_error when the coordinator's file has not nine lines.
ReportedNetwork NetworkFromReports(const std::vector<StationReport>& reports,
                                   const std::string& passwordFileBytes,
                                   const std::string& passwordFileName, long long nowSecond);

// The reports in the files named, a directory standing for every regular
// file in it (by name); a file named that holds no report is refused.
std::vector<StationReport> ReadReports(const std::vector<std::string>& named);

// This machine's local time in CivilSeconds.
long long LocalNowSecond();

void PrintReports(const ReportedNetwork& reported, std::ostream& out);

}  // namespace holva::drill
