// What a run leaves behind only when it stopped halfway, or what waits for
// the operator: held mail, a pending command, locks and temporary files.
#include "alarm/neighbour_list.h"
#include "alarm/station_record.h"
#include "core/dos_text_file.h"
#include "core/import_lock.h"
#include "dialogue/commands.h"
#include "mode/import_hold.h"
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

bool Exists(const std::string& path) { return platform::Files().StatusOf(path).exists; }

// A station file as it lies on the disk, in whatever case the host or HOLVA
// wrote it (HOLVA holds the host's lower-case mail.in as mail.$$$), or ""
// when there is none.
std::string FoundFile(const std::string& name) {
  const std::string found = platform::Files().FoundName(name);
  return Exists(found) ? found : "";
}

bool InRescueMode(const StationUnderCheck& station) {
  const std::string mode = station.run.settings.modeFile;
  TextReader file;
  if (mode.empty() || !file.Open(mode).ok()) return false;
  return file.ReadLine() == "RAVA";
}

void CheckTemporaryFiles(Findings& findings) {
  for (const char* name : {kInitTemporary, kChallengeTemporary, kDecisionTemporary,
                           kPasswordTemporary, kStationRecordTemporary}) {
    const std::string found = FoundFile(name);
    if (found.empty()) continue;
    findings.Warning(found, 0, texts::kReplacementLeft);
  }
  std::vector<std::string> names;
  if (!platform::ListDirectory(".", &names).ok()) return;
  for (const std::string& name : names) {
    // A run's temporary file is a station file's name with ".new" after it.
    if (name.size() <= 4 || !name.ends_with(".new")) continue;
    findings.Warning(name, 0, texts::kTemporaryFileLeft);
  }
}

}  // namespace

void CheckLeftovers(const StationUnderCheck& station, Findings& findings) {
  const std::string held = FoundFile(kHeldImportFile);
  if (!held.empty() && !InRescueMode(station)) {
    findings.Warning(held, 0, texts::kHeldMailLeft);
  }
  const std::string pending = FoundFile(kPendingCommandFile);
  if (!pending.empty()) {
    findings.Warning(pending, 0, texts::kCommandWaits);
  }
  const std::string& import = station.run.settings.importPath;
  const std::string lock = import.empty() ? "" : LockNameFor(platform::Files().FoundName(import));
  if (!lock.empty() && Exists(lock)) {
    findings.Warning(lock, 0, texts::kImportLockStands);
  }
  CheckTemporaryFiles(findings);
}

}  // namespace holva::setup
