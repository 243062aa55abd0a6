#include "mode/import_hold.h"

#include "core/dos_text_file.h"
#include "core/event_log.h"
#include "core/fatal.h"
#include "core/import_lock.h"
#include "core/owned_file.h"
#include "mode/texts.h"
#include "platform/dos_error.h"
#include "platform/platform.h"

namespace holva {

namespace {

bool ImportFileOpens(const RunContext& run) {
  TextReader probe;
  return probe.Open(run.settings.importPath, Links::kRefuse).ok();
}

bool ImportFileIsLink(const RunContext& run) {
  const std::string found = platform::Files().FoundName(run.settings.importPath);
  return platform::Files().StatusOf(found).symbolicLink;
}

void ReportHoldFailure(const RunContext& run) {
  EchoLine(run, texts::kHoldFailedShown);
  EchoLine(run, texts::kHeldMailInTheWayShown);
  LogEvent(run, texts::kHeldMailInTheWay);
}

// Moving the link would leave the mail where it points, and the release
// would later give it to whatever the link then names: nothing is held, and
// the switch goes on, as after any hold that cannot be made.
void ReportImportFileLink(const RunContext& run) {
  EchoLine(run, texts::kHoldFailedShown);
  EchoLine(run, texts::kImportFileLinkShown);
  LogEvent(run, texts::kImportFileLink);
}

std::int64_t SizeOf(OwnedFile& file) {
  std::int64_t size = 0;
  StopOnError(platform::Files().Size(file.handle(), &size));
  return size;
}

// The held mail goes after what the import file holds now, byte for byte:
// other people's mail is given back as it was, long lines, Ctrl-Z and all.
// A line end is added where one is missing before or after it, so that no
// two messages run together. MAIL.$$$ goes only once the import file holds
// all of it on the disk; a failure before that cuts the import file back
// to what it was, and MAIL.$$$ stays whole.
void GiveBackBytes(const RunContext& run, OwnedFile& held, TextWriter& import) {
  const bool anything = SizeOf(held) > 0;
  if (anything && !import.EndsWithLineEnd()) import.WriteBytes("\r\n");
  char last = '\n';
  char buffer[65536];
  for (;;) {
    std::size_t got = 0;
    if (const platform::DosError error =
            platform::Files().Read(held.handle(), buffer, sizeof buffer, &got);
        !error.ok()) {
      import.CutBackAndStop(error);
    }
    if (got == 0) break;
    import.WriteBytes(std::string_view(buffer, got));
    last = buffer[got - 1];
  }
  if (last != '\n' && last != '\r') import.WriteBytes("\r\n");
  import.Sync();
  const std::string heldName = held.path();
  held.CloseQuietly();
  if (const platform::DosError error = platform::Files().Erase(heldName); !error.ok())
    import.CutBackAndStop(error);
  import.Close();
  LogEvent(run, texts::kHeldMailGivenBack);
}

}  // namespace

void HoldImportFile(const RunContext& run) {
  const ImportLock lock(run, run.settings.importPath);
  if (!ImportFileOpens(run)) {
    if (ImportFileIsLink(run)) ReportImportFileLink(run);
    return;
  }
  if (platform::Files().Rename(run.settings.importPath, kHeldImportFile).ok()) {
    // The held name is on the disk before a new import file can be: the
    // mail must never be under neither name after a power cut.
    StopOnError(platform::Files().SyncDirectoryOf(kHeldImportFile));
    LogEvent(run, texts::kImportFileHeld);
  } else {
    ReportHoldFailure(run);
  }
}

// The held mail is given back to the import file, or renamed to be it when
// there is none. An import file that is there but cannot be appended to
// (a link, which is never followed, or a file HOLVA may not write) is a
// fatal stop that says so at once: the rename could not replace it either.
// A held file that is a link is never read, lest its target go out as mail.
void ReleaseImportFile(const RunContext& run) {
  const ImportLock lock(run, run.settings.importPath);
  TextWriter import;
  const platform::DosError importError = import.OpenAppend(run.settings.importPath, Links::kRefuse);
  const bool importMissing = importError.code() == platform::dos::kFileNotFound ||
                             importError.code() == platform::dos::kPathNotFound;
  OwnedFile held;
  const platform::DosError heldError =
      held.Open(kHeldImportFile, platform::OpenMode::kRead, Links::kRefuse);
  if (!heldError.ok()) {
    if (platform::Files().StatusOf(kHeldImportFile).symbolicLink) FatalIoStop(heldError.code());
    return;
  }
  if (importError.ok()) {
    GiveBackBytes(run, held, import);
    return;
  }
  if (!importMissing) FatalIoStop(importError.code());
  const std::string heldName = held.path();
  held.CloseQuietly();
  StopOnError(platform::Files().Rename(heldName, run.settings.importPath));
  // The mail's new name is on the disk before the station's directory loses
  // the held one (the mode file's replacement syncs it): after a power cut
  // the mail is under one name or both, never under neither.
  StopOnError(platform::Files().SyncDirectoryOf(run.settings.importPath));
  LogEvent(run, texts::kHeldMailGivenBack);
}

}  // namespace holva
