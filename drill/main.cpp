// holva-drill: rehearses a rescue network on one machine. It lays out a
// directory per station, stands in for every station's host BBS, runs the
// exercises and checks what they must leave behind.
#include <iostream>
#include <sstream>
#include <string>

#include "core/terminal_text.h"
#include "core/version.h"
#include "drill/drill.h"
#include "drill/network/interrupt.h"
#include "drill/options.h"

using namespace holva::drill;

namespace {

constexpr int kUsage = 2;

// The report and the errors quote the stations' files and what the runs
// wrote, which the radio may have written into: both reach the terminal
// only as ForTerminal shows them. The terminal's character set is asked
// for only then, so that the drill itself runs in the C locale.
std::string Shown(const std::string& text) {
  return holva::ForTerminal(text, holva::platform::TerminalCharacterSet());
}

}  // namespace

int main(int argc, char** argv) {
  WatchForInterrupts();
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    if (std::string(argv[i]) == "--version") {
      std::cout << "holva-drill " << holva::kHolvaVersion << "\n";
      return 0;
    }
  }
  std::ostringstream report;
  try {
    const int status = Drill(ParseOptions(argc, argv), report);
    std::cout << Shown(report.str());
    AwaitEndIfInterrupted();
    return status;
  } catch (const std::exception& error) {
    std::cout << Shown(report.str()) << std::flush;
    AwaitEndIfInterrupted();
    std::cerr << "holva-drill: " << Shown(error.what()) << "\n" << kUsageText;
    return kUsage;
  }
}
