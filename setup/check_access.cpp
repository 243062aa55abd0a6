// Who else may change the station: a station directory, HOLVA.SYS, the
// host's INIT directory and files, the mode file or the event log that
// others can write lets any local account replace what HOLVA reads, hold
// its lock or forge its log. Windows keeps access rules that these bits do
// not show; there only the password file's readers are checked.
#include "platform/platform.h"
#include "setup/station_check.h"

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
  const char* english;
  const char* finnish;
};

std::vector<Guarded> GuardedFiles(const StationUnderCheck& station) {
  const Settings& settings = station.run.settings;
  const std::string prefix = settings.initPrefix;
  std::vector<Guarded> files = {
      {".", true, true, "anyone on this machine can replace the station's files or hold its lock",
       "kuka tahansa koneen käyttäjä voi korvata aseman tiedostot tai varata sen lukon"},
      {"HOLVA.SYS", false, true, "anyone on this machine can change the settings and neighbours",
       "kuka tahansa koneen käyttäjä voi muuttaa asetukset ja naapurit"},
      {settings.modeFile, false, true, "anyone on this machine can stop every mode switch",
       "kuka tahansa koneen käyttäjä voi pysäyttää jokaisen tilanvaihdon"},
      {settings.logPath, false, false, "anyone on this machine can forge or erase the event log",
       "kuka tahansa koneen käyttäjä voi väärentää tai tyhjentää tapahtumalokin"},
  };
  if (!prefix.empty()) {
    files.push_back(
        {prefix, true, true,
         "anyone on this machine can replace the host's configuration for either mode",
         "kuka tahansa koneen käyttäjä voi korvata BBS:n asetukset kummassakin tilassa"});
  }
  for (const char* name : {"INIT.SRV", "INIT.RAV", "INIT.$$$"}) {
    files.push_back({prefix + name, false, true,
                     "anyone on this machine can change the host's configuration",
                     "kuka tahansa koneen käyttäjä voi muuttaa BBS:n asetuksia"});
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
    const std::string hint = std::string(" (chmod go-w ") + found + ")";
    const std::string english = std::string("writable by others: ") + file.english + hint;
    const std::string finnish =
        std::string("muutkin voivat kirjoittaa siihen: ") + file.finnish + hint;
    const std::string shown = file.path == "." ? "station directory" : found;
    if (file.error) {
      findings.Error(shown, 0, english, finnish);
    } else {
      findings.Warning(shown, 0, english, finnish);
    }
  }
}

}  // namespace holva::setup
