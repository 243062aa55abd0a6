#include "mode/import_hold.h"

#include "core/cp437.h"
#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/import_lock.h"
#include "platform/platform.h"

namespace holva {

namespace {

bool ImportFileOpens(const RunContext& run) {
  TextReader probe;
  return probe.Open(run.settings.importPath.str()) == 0;
}

void ReportHoldFailure(const RunContext& run) {
  EchoLine(run, "Virhe! MAIL.IN tiedoston talletus ei onnistu, koska");
  EchoLine(run, Cp437("       levyllä  on  jo  MAIL.$$$  niminen tiedosto."));
  LogEvent(run, Cp437("Virhe! Levyllä on ylimääräinen MAIL.$$$."));
}

// The held lines go after what the import file holds now; at least one
// line is written, and the import file is on the disk before MAIL.$$$ goes.
void GiveBackLines(const RunContext& run, TextReader& held, TextWriter& import) {
  do {
    import.WriteLine(held.ReadLine().view());
  } while (!held.AtEnd());
  import.Close();
  held.Close();
  if (const int error = platform::EraseFile(held.path())) FatalIoStop(error);
  LogEvent(run, "       MAIL.IN palautettu");
}

}  // namespace

void HoldImportFile(const RunContext& run) {
  const ImportLock lock(run, run.settings.importPath);
  if (!ImportFileOpens(run)) return;
  if (platform::RenameFile(run.settings.importPath.str(), kHeldImportFile) == 0) {
    LogEvent(run, "       MAIL.IN talletettu");
  } else {
    ReportHoldFailure(run);
  }
}

void ReleaseImportFile(const RunContext& run) {
  const ImportLock lock(run, run.settings.importPath);
  TextWriter import;
  const bool importExists = import.OpenAppend(run.settings.importPath.str()) == 0;
  TextReader held;
  if (held.Open(kHeldImportFile) != 0) return;
  if (importExists) {
    GiveBackLines(run, held, import);
    return;
  }
  const std::string heldName = held.path();
  held.Close();
  if (const int error = platform::RenameFile(heldName, run.settings.importPath.str())) {
    FatalIoStop(error);
  }
  LogEvent(run, "       MAIL.IN palautettu");
}

}  // namespace holva
