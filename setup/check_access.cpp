// Who else may change the station: a station directory, HOLVA.SYS, the
// host's INIT directory and files, the mode file or the event log that
// others can write lets any local account replace what HOLVA reads, hold
// its lock or forge its log. Windows keeps access rules that these bits do
// not show; there only the password file's readers are checked.
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

#ifdef _WIN32
constexpr bool kModeBitsTell = false;
#else
constexpr bool kModeBitsTell = true;
#endif

struct Guarded {
  std::string path;
  bool directory;
  bool error;  // a warning otherwise
  const TwoLanguageText& consequence;
};

std::vector<Guarded> GuardedFiles(const StationUnderCheck& station) {
  const Settings& settings = station.run.settings;
  const std::string prefix = settings.initPrefix;
  std::vector<Guarded> files = {
      {".", true, true, texts::kOthersReplaceStation},
      {"HOLVA.SYS", false, true, texts::kOthersChangeSettings},
      {settings.modeFile, false, true, texts::kOthersStopSwitches},
      {settings.logPath, false, false, texts::kOthersForgeLog},
  };
  if (!prefix.empty()) {
    files.push_back({prefix, true, true, texts::kOthersReplaceHostConfiguration});
  }
  for (const char* name : {"INIT.SRV", "INIT.RAV", "INIT.$$$"}) {
    files.push_back({prefix + name, false, true, texts::kOthersChangeHostConfiguration});
  }
  return files;
}

}  // namespace

void CheckWhoCanWrite(const StationUnderCheck& station, Findings& findings) {
  if (!kModeBitsTell) return;
  for (const Guarded& file : GuardedFiles(station)) {
    if (file.path.empty()) continue;
    const std::string found = file.directory ? file.path : platform::Files().FoundName(file.path);
    const platform::FileStatus status = platform::Files().StatusOf(found);
    // A link is judged by the file it reaches, which HOLVA reads through it.
    if (!status.exists || (status.permissions & 0022) == 0) continue;
    const std::string shown = file.path == "." ? "station directory" : found;
    findings.Add(file.error ? Severity::kError : Severity::kWarning, shown, 0,
                 Filled(texts::kWritableByOthers, {file.consequence, found}));
  }
}

}  // namespace holva::setup
