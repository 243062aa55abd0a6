// The drill's report as JSON, for a coordinator's own tools and for the
// HTML report, which carries the same facts: the network (its stations with
// their places on the map, its links), what was left out, the steps with
// their calls, messages and every station's mode after each, the final
// table, the expectations and the drill's verdict (with --reports, the
// readiness reports too), and the users' ordinary mail held and released.
// Its schema is drill/report/report.schema.json (installed as
// drill-report.schema.json with
// HOLVA's documents); a change of what it holds changes the schema and
// kReportFormatVersion with it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "drill/analysis/reported_network.h"
#include "drill/analysis/weak_points.h"
#include "drill/exercise/exercise_record.h"
#include "drill/network/host_network.h"

namespace holva::drill {

struct ReportInput {
  std::string network;  // as the command line named it
  std::vector<std::string> exercises;
  const HostNetwork* hosts = nullptr;
  const ExerciseRecord* record = nullptr;
  std::vector<std::string> failures;         // the text report's FAILED lines
  const WeakPoints* weakPoints = nullptr;    // --stations: what was found before the exercise
  const ReportedNetwork* reports = nullptr;  // --reports: the readiness reports rehearsed
};

inline constexpr int kReportFormatVersion = 3;

void WriteJsonReport(const ReportInput& input, std::ostream& out);

}  // namespace holva::drill
