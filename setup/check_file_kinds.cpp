// What stands under the names of the station's files: a FIFO, a device or a
// socket there is no file of the station's, and every run of HOLVA that
// opens it stops; a symbolic link as the host's import file or the held
// mail is never followed, so no mail goes through it. The check looks at
// each name without opening it.
#include "alarm/station_record.h"
#include "dialogue/commands.h"
#include "mode/import_hold.h"
#include "platform/platform.h"
#include "setup/station_check.h"
#include "setup/texts.h"

namespace holva::setup {

namespace {

// The kind of a file that is none, by the English name the platform gives
// it; a kind without a Finnish name is named in English in both.
TextValue KindOf(const std::string& special) {
  for (const TwoLanguageText* kind :
       {&texts::kFifo, &texts::kCharacterDevice, &texts::kBlockDevice, &texts::kSocket}) {
    if (special == kind->english) return *kind;
  }
  return special;
}

// The station's files by the names the settings and HOLVA give them.
std::vector<std::string> StationFiles(const StationUnderCheck& station) {
  const Settings& settings = station.run.settings;
  std::vector<std::string> files = {settings.passwordFile, settings.modeFile,  settings.logPath,
                                    settings.importPath,   kStationRecordFile, "ABCDEF.XXX",
                                    kPendingCommandFile,   kHeldImportFile};
  for (const char* name : {"INIT.SRV", "INIT.RAV", "INIT.$$$"}) {
    files.push_back(settings.initPrefix + name);
  }
  return files;
}

void CheckSpecial(const std::string& found, const platform::FileStatus& status,
                  Findings& findings) {
  if (status.special.empty()) return;
  findings.Error(found, 0, texts::kSpecialStationFile, {KindOf(status.special)});
}

// The host's mail is never written, held or given back through a link.
void CheckMailLinks(const StationUnderCheck& station, Findings& findings) {
  const std::string import = platform::Files().FoundName(station.run.settings.importPath);
  if (!import.empty() && platform::Files().StatusOf(import).symbolicLink) {
    findings.Error(import, 0, texts::kImportFileIsALink);
  }
  const std::string held = platform::Files().FoundName(kHeldImportFile);
  if (platform::Files().StatusOf(held).symbolicLink) {
    findings.Error(held, 0, texts::kHeldMailIsALink);
  }
}

// The lock file is HOLVA's own: what else stands there the next run
// replaces, unless it is a directory with files in it.
void CheckLockFile(Findings& findings) {
  const platform::FileStatus status = platform::Files().StatusOf(platform::kStationLockFile);
  std::vector<std::string> names;
  if (status.directory && !status.symbolicLink &&
      platform::ListDirectory(platform::kStationLockFile, &names).ok() && !names.empty()) {
    findings.Error(platform::kStationLockFile, 0, texts::kLockFileIsADirectory);
  } else if (!status.special.empty()) {
    findings.Warning(platform::kStationLockFile, 0, texts::kSpecialLockFile,
                     {KindOf(status.special)});
  }
}

}  // namespace

bool IsSpecialFile(const std::string& path) {
  return !path.empty() &&
         !platform::Files().StatusOf(platform::Files().FoundName(path)).special.empty();
}

bool IsThere(const std::string& path) {
  return !path.empty() && platform::Files().StatusOf(platform::Files().FoundName(path)).exists;
}

bool ConfigFileIsNoFile(Findings& findings) {
  const std::string found = platform::Files().FoundName("HOLVA.SYS");
  const platform::FileStatus status = platform::Files().StatusOf(found);
  if (status.special.empty()) return false;
  findings.Error(found, 0, texts::kSpecialConfiguration, {KindOf(status.special)});
  return true;
}

void CheckFileKinds(const StationUnderCheck& station, Findings& findings) {
  for (const std::string& path : StationFiles(station)) {
    if (path.empty()) continue;
    const std::string found = platform::Files().FoundName(path);
    CheckSpecial(found, platform::Files().StatusOf(found), findings);
  }
  CheckMailLinks(station, findings);
  CheckLockFile(findings);
}

}  // namespace holva::setup
