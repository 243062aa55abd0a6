/*
 * Reads HOLVA.SYS first, because the password file's name is known only once
 * TakeSettingsFromConfig has filled the settings.
 */
#include "core/configuration.h"

#include <string>
#include <vector>

#include "core/line_table.h"

namespace holva {

void LoadConfiguration(RunContext& run) {
  std::vector<std::string> wholeLines;
  ReadLineTable(run, "HOLVA.SYS", run.config.entries(), &wholeLines);
  run.TakeSettingsFromConfig(wholeLines);
  ReadLineTable(run, run.settings.passwordFile, run.passwords.entries());
}

}  // namespace holva
