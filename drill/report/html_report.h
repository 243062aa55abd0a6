// The drill's report as one self-contained HTML page (no network access,
// no outside script or font): the network drawn as a map, the exercise as
// steps to go through or play, each station's mode and code index at each
// step, the messages of each step on their links, what failed where, and
// the final table. The page carries the JSON report and draws from it.
#pragma once

#include <ostream>
#include <string>

namespace holva::drill {

// The page around the JSON report (WriteJsonReport's text).
void WriteHtmlReport(const std::string& json, std::ostream& out);

// The page itself (drill/report/report_page.html with its scripts
// report_map.js and report_tables.js, built in), the JSON to go where it
// says /*DATA*/.
extern const char* const kReportPage;

}  // namespace holva::drill
