// holva-log [--since DATE] [FILE]: a station's event log (or any of its
// code page 437 files) in the terminal's character set.
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "setup/log_view.h"
#include "setup/station_files.h"

namespace {

constexpr int kUsage = 64;

const char* kUsageText =
    "usage: holva-log [--since DATE] [FILE]\n"
    "  Shows FILE (default: HOLVA.LOG) in the terminal's character set; HOLVA\n"
    "  writes its log in code page 437.\n"
    "  --since DATE  only the lines from DATE on (DD.MM.YYYY or YYYY-MM-DD, a day\n"
    "                the calendar has)\n";

}  // namespace

int main(int argc, char** argv) {
  std::string path = "HOLVA.LOG";
  std::optional<holva::setup::Date> since;
  bool pathGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsageText;
      return 0;
    }
    if (arg == "--since" && i + 1 < argc) {
      since = holva::setup::ParseDate(argv[++i]);
      if (!since) {
        std::cerr << "holva-log: not a day of the calendar (DD.MM.YYYY or YYYY-MM-DD): " << argv[i]
                  << "\n";
        return kUsage;
      }
    } else if (arg.rfind("--", 0) == 0 || pathGiven) {
      std::cerr << kUsageText;
      return kUsage;
    } else {
      path = arg;
      pathGiven = true;
    }
  }
  const std::optional<std::string> bytes = holva::setup::ReadBytes(path);
  if (!bytes) {
    // The open refuses at once what is no regular file (a device that never
    // ends, a FIFO that waits for a writer) and says what it is.
    const std::string& reason = holva::platform::LastFailure().reason;
    std::cerr << "holva-log: cannot read " << path << (reason.empty() ? "" : ": " + reason) << "\n";
    return 1;
  }
  std::cout << holva::setup::ShowLog(*bytes, since, holva::platform::TerminalCharacterSet());
  return 0;
}
