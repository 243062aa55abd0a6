// holva-check [--finnish] [DIR]: reads a station's files (HOLVA.SYS, the
// password file, the host's INIT files and data directories) with HOLVA's
// own readers and reports, after a line that says which station it is, in
// which mode, at which code index and in step with how many neighbours,
// every finding with its file, line and consequence. Exit status 0 clean, 1 warnings only, 2
// errors, 64 usage.
#include <iostream>
#include <string>

#include "core/terminal_text.h"
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/station_summary.h"

namespace {

constexpr int kUsage = 64;

const char* kUsageText =
    "usage: holva-check [--finnish] [DIR]\n"
    "  Checks the HOLVA station in DIR (default: the current directory): its\n"
    "  settings, password file, host files and neighbour list. Exit status 0:\n"
    "  nothing found, 1: warnings only, 2: errors.\n"
    "  --finnish  the findings in Finnish\n";

}  // namespace

int main(int argc, char** argv) {
  bool finnish = false;
  std::string directory = ".";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    if (arg == "--finnish") {
      finnish = true;
    } else if (arg.rfind("--", 0) == 0 || directory != ".") {
      std::cerr << kUsageText;
      return kUsage;
    } else {
      directory = arg;
    }
  }
  if (holva::platform::ChangeDirectory(directory) != 0) {
    std::cerr << "holva-check: no directory " << directory << "\n";
    return kUsage;
  }
  holva::setup::StationSummary summary;
  const holva::setup::Findings findings = holva::setup::CheckStation(&summary);
  std::string report;
  if (!summary.callsign.empty()) report += holva::setup::FormatSummary(summary, finnish) + "\n";
  for (const holva::setup::Finding& finding : findings.all()) {
    report += holva::setup::FormatFinding(finding, finnish) + "\n";
  }
  if (findings.all().empty()) report += finnish ? "kunnossa\n" : "no findings\n";
  // The summary and the findings quote the station's files, which the
  // radio may have written into: no byte of theirs drives the terminal.
  std::cout << holva::ForTerminal(report, holva::platform::TerminalCharacterSet());
  return findings.ExitStatus();
}
